// Klondike as the search plays it: the rules model, an order of moves, the safe moves to the
// bases and each move as the keys a player types.
#pragma once
#include <string>

#include "games/klondike/klondike_rules.h"

namespace korvane::solver {

struct KlondikeModel {
  using State = games::klondike::Klondike;
  using Move = games::klondike::Move;

  static games::klondike::Moves LegalMoves(const State& s) {
    return games::klondike::LegalMoves(s);
  }
  static bool Apply(State& s, const Move& m) { return games::klondike::Apply(s, m); }
  static bool Won(const State& s) { return s.Won(); }
  static uint64_t Hash(const State& s) { return s.Hash(); }
  static int Priority(const State& s, const Move& m);
  static bool SafeMove(const State& s, Move& m);
  // "Q" turns the stock's card and any next key lays it on the discard pile; "X" takes the
  // discard pile's card, a letter a pile's run; then "Z" for the bases or the pile's letter.
  static std::string Keys(const Move& m);
};

}  // namespace korvane::solver
