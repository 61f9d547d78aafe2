// Nestor's rules as plain data and pure functions: seven columns of at most seven cards, three
// reserve cards and the one reversal each column may have; which cards pair; the deal that
// keeps a card off one of its own rank; the legal moves and applying one. Nothing here draws,
// reads keys or sounds, so a solver can play on copies: a table is one block of fixed size.
#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "games/kit/fixed_pile.h"
#include "games/kit/move_list.h"

namespace korvane::games::nestor {

inline constexpr int kColumns = 7;
inline constexpr int kColumnRoom = 7;  // the deal's seven; a column never gains a card after it
inline constexpr int kReserves = 3;
inline constexpr int kCardsPerDeal = kColumns * kColumnRoom;
// The conflict that throws a deal away and deals again from a new shuffle; every other
// conflict re-shuffles the undealt cards.
inline constexpr int kRestartConflict = 5;

using Column = kit::FixedPile<kColumnRoom>;  // bottom first; back() is the top card
using ReservePlace = kit::FixedPile<1>;      // empty once its card is removed

struct Nestor {
  std::array<Column, kColumns> columns;          // [c - 1]: column c, key "A" + c - 1
  std::array<ReservePlace, kReserves> reserves;  // [r - 1]: reserve card X, Y, Z
  std::array<bool, kColumns> reversed{};         // the column's one reversal is used up

  Column& column(int c) { return columns[c - 1]; }
  const Column& column(int c) const { return columns[c - 1]; }
  ReservePlace& reserve(int r) { return reserves[r - 1]; }
  const ReservePlace& reserve(int r) const { return reserves[r - 1]; }

  int CardsInPlay() const;
  int Score() const;  // the cards removed: all 52 less those still in play
  bool Won() const;   // every card removed
  uint64_t Hash() const;
  bool operator==(const Nestor&) const = default;
};

// Where a card of a pair comes from: the top card of a column or a reserve card.
enum class PlaceKind : int8_t { kColumn, kReserve };
struct Place {
  PlaceKind kind = PlaceKind::kColumn;
  int8_t index = 0;  // 1..7 for a column, 1..3 for a reserve place

  static Place Column(int c) { return Place{PlaceKind::kColumn, int8_t(c)}; }
  static Place Reserve(int r) { return Place{PlaceKind::kReserve, int8_t(r)}; }
  bool operator==(const Place&) const = default;
  auto operator<=>(const Place&) const = default;
};

bool ValidPlace(const Place& place);
// The card a place offers; 0 when it holds none (an empty column, a removed reserve card).
int CardAt(const Nestor& table, const Place& place);
// Two cards pair when their ranks are equal; suits play no part.
bool Pairs(int a, int b);
// The deal's rule: a card may not lie directly on a card of its own rank.
bool ConflictsWith(const Column& column, int card);

// A pair removed, or a column reversed (its bottom card to the top, once a game).
enum class MoveKind : int8_t { kPair, kReverse };
struct Move {
  MoveKind kind = MoveKind::kPair;
  Place first, second;  // a pair's places, the lower first; a reversal's column is `first`

  // The pair of two places, the same move in either order.
  static Move Pair(Place a, Place b) {
    if (b < a) std::swap(a, b);
    return Move{MoveKind::kPair, a, b};
  }
  static Move Reverse(int c) { return Move{MoveKind::kReverse, Place::Column(c), Place{}}; }
  bool operator==(const Move&) const = default;
};

// Ten cards on offer (seven tops, three reserve cards), at most four of a rank: the most
// pairs come from ranks of 4 + 4 + 2 cards, 6 + 6 + 1 = 13; and seven reversals.
using Moves = kit::MoveList<Move, 13 + kColumns>;

// Whole moves: each checks its rule, applies the move when it fits and says whether it did;
// a refused move leaves the table as it was. A reversal fits any column not yet reversed,
// even one of no card or one card, whose mark is used up all the same.
bool Apply(Nestor& table, const Move& move);
Moves LegalMoves(const Nestor& table);

}  // namespace korvane::games::nestor
