// Nestor as the search plays it: the rules model, an order of moves, the safe pairs and each
// move as the keys a player types.
#pragma once
#include <string>

#include "games/nestor/nestor_rules.h"

namespace korvane::solver {

struct NestorModel {
  using State = games::nestor::Nestor;
  using Move = games::nestor::Move;

  static games::nestor::Moves LegalMoves(const State& s) { return games::nestor::LegalMoves(s); }
  static bool Apply(State& s, const Move& m) { return games::nestor::Apply(s, m); }
  static bool Won(const State& s) { return s.Won(); }
  static uint64_t Hash(const State& s) { return s.Hash(); }
  static int Priority(const State& s, const Move& m);
  static bool SafeMove(const State& s, Move& m);
  static bool Hopeless(const State& s);
  // The two places' letters (columns "A".."G", reserve cards "X".."Z"). Ctrl+letter reverses a
  // column and takes its top card; the column's own letter then puts it back.
  static std::string Keys(const Move& m);
};

}  // namespace korvane::solver
