// Calculation as the search plays it: the rules model, an order of moves, the safe moves to
// the foundations and each move as the keys a player types.
#pragma once
#include <string>

#include "games/calculation/calculation_rules.h"

namespace korvane::solver {

struct CalculationModel {
  using State = games::calculation::Calculation;
  using Move = games::calculation::Move;

  static games::kit::MoveList<Move, games::calculation::kMaxMoves> LegalMoves(const State& s) {
    return games::calculation::LegalMoves(s);
  }
  static bool Apply(State& s, const Move& m) { return games::calculation::Apply(s, m); }
  static bool Won(const State& s) { return s.Won(); }
  static uint64_t Hash(const State& s) { return s.Hash(); }
  static int Priority(const State& s, const Move& m);
  static bool SafeMove(const State& s, Move& m);
  // "Q" turns the stock's card, a letter takes a discard pile's; then "W".."Z" for a
  // foundation or, for the stock's card, a pile's letter. Ctrl+letter reverses a pile and takes
  // its card; the pile's own letter then puts it back.
  static std::string Keys(const Move& m);
};

}  // namespace korvane::solver
