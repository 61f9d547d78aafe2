// Castle as the search plays it: the rules model, an order of moves, the safe moves to the
// bases and each move as the keys a player types.
#pragma once
#include <string>

#include "games/castle/castle_rules.h"

namespace korvane::solver {

struct CastleModel {
  using State = games::castle::Castle;
  using Move = games::castle::Move;

  static games::castle::Moves LegalMoves(const State& s) { return games::castle::LegalMoves(s); }
  static bool Apply(State& s, const Move& m) { return games::castle::Apply(s, m); }
  static bool Won(const State& s) { return s.Won(); }
  static uint64_t Hash(const State& s);
  static int Priority(const State& s, const Move& m);
  static bool SafeMove(const State& s, Move& m);
  // "Q" takes the reserve's card, a letter a pile's; then "Z" or a pile's letter. Ctrl+letter
  // reverses a pile and takes its card; the pile's own letter then puts it back.
  static std::string Keys(const Move& m);
};

}  // namespace korvane::solver
