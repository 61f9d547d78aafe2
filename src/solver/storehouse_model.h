// Storehouse as the search plays it: the table with the game's generator (a redeal reseeds
// it and shuffles with it, as the play loop does, so the search meets the redeals a player
// meets), an order of moves, the safe moves to the bases and each move as the keys a player
// types.
#pragma once
#include <string>

#include "games/storehouse/storehouse_rules.h"
#include "platform/clock.h"

namespace korvane::solver {

struct StorehouseModel {
  struct State {
    games::storehouse::Storehouse table;
    platform::Generator rng;  // the game's generator as the deal left it
  };
  using Move = games::storehouse::Move;

  static games::storehouse::Moves LegalMoves(const State& s) {
    return games::storehouse::LegalMoves(s.table);
  }
  static bool Apply(State& s, const Move& m);
  static bool Won(const State& s) { return s.table.Won(); }
  // The generator needs no place in the hash: with a fixed seed its state follows from the
  // number of redeals made, which the table holds.
  static uint64_t Hash(const State& s) { return s.table.Hash(); }
  static int Priority(const State& s, const Move& m);
  static bool SafeMove(const State& s, Move& m);
  // "S" the storehouse's card, a letter a pile's, "Q" the stock's, "X" the discard pile's;
  // then "Z" or a pile's letter, or "X" to lay the stock's card on the discard pile. "Q" on an
  // empty stock redeals.
  static std::string Keys(const Move& m);
};

}  // namespace korvane::solver
