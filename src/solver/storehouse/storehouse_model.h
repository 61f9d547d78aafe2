// Storehouse as the search plays it: the table with the game's generator (a redeal reseeds
// it and shuffles with it, as the play loop does, so the search meets the redeals a player
// meets), an order of moves, the safe moves to the bases and each move as the keys a player
// types. The stock's turns are not moves of their own: a move may turn some cards first and
// then plays the stock's new top card, or turns the rest and redeals.
//
// Why no winning line is lost: turning a card changes neither the storehouse, the piles nor
// the bases, and whether a card fits there does not depend on the stock or the discard pile;
// so a move that takes no card from the stock or the discard pile is as legal before a turn as
// after it, and leads to the same table. In a winning line, move every such move that follows
// a run of turns ahead of the run, until each run is followed by a play from the stock, a play
// from the discard pile or a redeal. A play of the discard pile's top card right after a turn
// leaves the same table as playing that card from the stock one turn earlier. No line ends
// with turns: a won table has no card left in the stock or on the discard pile.
#pragma once
#include <string>

#include "games/storehouse/storehouse_rules.h"
#include "pc/clock.h"

namespace korvane::solver {

struct StorehouseModel {
  struct State {
    games::storehouse::Storehouse table;
    platform::Generator rng;  // the game's generator as the deal left it
  };
  struct Move {
    int8_t turns = 0;  // the stock's cards turned onto the discard pile first
    games::storehouse::Move play;
    bool operator==(const Move&) const = default;
  };
  // The rules' moves; for each of the stock's up to 31 cards the bases and four piles; and
  // the redeal after the last turn.
  using Moves = games::kit::MoveList<Move, 32 + 31 * 5 + 1>;

  static Moves LegalMoves(const State& s);
  static bool Apply(State& s, const Move& m);
  // The seed a redeal reseeds the generator with here: the clock of a run with a fixed seed.
  // The play loop reseeds with it too while it deals only winnable deals, so that a deal
  // proved winnable stays so through its redeals.
  static constexpr double kRedealSeed = 0.0;
  static bool Won(const State& s) { return s.table.Won(); }
  // The four piles as a multiset (they follow the same rules wherever they lie). The
  // generator needs no place in the hash: with a fixed seed its state follows from the number
  // of redeals made, which the table holds.
  static uint64_t Hash(const State& s);
  static int Priority(const State& s, const Move& m);
  static bool SafeMove(const State& s, Move& m);
  // Some card can provably never reach its base, or the game with the stock open is lost (see
  // the proofs in storehouse_reductions.cpp and storehouse_open_stock.h).
  static bool Hopeless(const State& s);
  // "S" the storehouse's card, a letter a pile's, "Q" the stock's, "X" the discard pile's;
  // then "Z" or a pile's letter, or "X" to lay the stock's card on the discard pile. "Q" on an
  // empty stock redeals.
  static std::string Keys(const Move& m);
};

}  // namespace korvane::solver
