// Storehouse with its stock open: every card of the stock and of the discard pile lies face up
// in one heap and may be played at any time, by the rules' own test for a stock card. A game
// easier than the real one, and small enough to search whole in a few hundred tables.
//
// Why its loss proves the real game's: drop the turns and the redeals from any line of the
// real game and what is left is a line of this one. A turn and a redeal move cards only
// between the stock and the discard pile, which are both the heap here; a play of the stock's
// or the discard pile's top card is a play of that card from the heap, and the rules ask the
// same of both sources (its base wants it next; a pile takes it onto the card it builds down
// on, or anywhere once the storehouse is empty); every other move leaves the two alone and
// fits the same. So a real win is a win here, and a table lost here is lost in the real game
// whatever the order of its stock, whatever the redeals deal.
#pragma once
#include <cstdint>

#include "games/kit/move_list.h"
#include "games/storehouse/storehouse_rules.h"
#include "solver/search/outcome.h"

namespace korvane::solver {

struct StorehouseOpenStockModel {
  // The table with the heap as its stock (in no order that matters) and no discard pile.
  struct State {
    games::storehouse::Storehouse table;
  };
  struct Move {
    int8_t from_heap = -1;  // the heap card's place in the stock; -1 for a rules move
    games::storehouse::Move play;
    bool operator==(const Move&) const = default;
  };
  // The rules' moves from the storehouse and the piles (5 + 4 x 4), and for each of up to 31
  // heap cards the bases and four piles.
  using Moves = games::kit::MoveList<Move, 21 + 31 * 5>;

  // The open game of a real table: the stock and the discard pile poured into one heap.
  static State Of(const games::storehouse::Storehouse& table);

  static Moves LegalMoves(const State& s);
  static bool Apply(State& s, const Move& m);
  static bool Won(const State& s) { return s.table.Won(); }
  // The piles as a multiset, the storehouse and the bases: the heap holds exactly the cards
  // that are nowhere else, so it needs no place in the hash.
  static uint64_t Hash(const State& s);
  static int Priority(const State& s, const Move& m);
  static bool SafeMove(const State& s, Move& m);
  static bool Hopeless(const State& s);
};

// The open game of the table, searched within a small budget of its own: not winnable proves
// the real table lost (see above); winnable or unknown proves nothing.
Outcome OpenStockOutcome(const games::storehouse::Storehouse& table);

}  // namespace korvane::solver
