// Klondike as plain as the rules allow, for checking the solver's model against: each of the
// rules' moves a branch (the stock turned one card at a time), the rules' own hash, no move
// left out, no move made without branching and no hopeless test.
#pragma once
#include <algorithm>
#include <cstdint>

#include "solver/klondike/klondike_model.h"

namespace korvane::solver {

struct KlondikePlainModel {
  using State = KlondikeModel::State;
  using Move = KlondikeModel::Move;
  static KlondikeModel::Moves LegalMoves(const State& s) {
    KlondikeModel::Moves moves;
    for (const games::klondike::Move& m : games::klondike::LegalMoves(s))
      moves.push_back(Move::Play(m));
    return moves;
  }
  static bool Apply(State& s, const Move& m) { return KlondikeModel::Apply(s, m); }
  static bool Won(const State& s) { return s.Won(); }
  static uint64_t Hash(const State& s) { return s.Hash(); }
  static int Priority(const State& s, const Move& m) {
    return std::max(0, KlondikeModel::Priority(s, m));
  }
  static bool SafeMove(const State&, Move&) { return false; }
};

}  // namespace korvane::solver
