// Castle's rules as plain data and pure functions: four bases that start with their aces, seven
// face-up piles, a reserve that is only taken from, and the one reversal each pile may have.
// Nothing here draws, reads keys or sounds, so a solver can play on copies.
#pragma once
#include <array>
#include <cstdint>

#include "cards/card.h"
#include "games/kit/fixed_pile.h"
#include "games/kit/move_list.h"

namespace korvane::games::castle {

inline constexpr int kPiles = 7;
inline constexpr int kBases = 4;
inline constexpr int kReserveCards = 6;
inline constexpr int kDealRows = 6;  // six cards to each pile
// The 48 cards that are not aces could all end on one pile.
inline constexpr int kPileRoom = 48;

// A move's source: the reserve, or pile 1..7.
inline constexpr int kReserve = 0;

using Reserve = kit::FixedPile<kReserveCards>;
using Base = kit::FixedPile<13>;
using Pile = kit::FixedPile<kPileRoom>;

struct Castle {
  Reserve reserve;                      // bottom first; only the top card is playable
  std::array<Base, kBases> bases;       // [d - 1]: base d = suit index + 1, its ace first
  std::array<Pile, kPiles> piles;       // [p - 1]: pile p, key "A" + p - 1, bottom first
  std::array<bool, kPiles> reversed{};  // [p - 1]: pile p's one reversal is used up

  Pile& pile(int p) { return piles[p - 1]; }
  const Pile& pile(int p) const { return piles[p - 1]; }
  Base& base(int d) { return bases[d - 1]; }
  const Base& base(int d) const { return bases[d - 1]; }
  bool is_reversed(int p) const { return reversed[p - 1]; }

  int Score() const;  // the cards on the bases
  bool Won() const;   // all four bases hold 13 cards
  uint64_t Hash() const;
  bool operator==(const Castle&) const = default;
};

enum class MoveKind : int8_t { kToBase, kToPile, kReverse };

struct Move {
  MoveKind kind = MoveKind::kToBase;
  int8_t from = kReserve;  // kToBase, kToPile: the reserve or pile 1..7; kReverse: the pile
  int8_t to = 0;           // kToPile: pile 1..7
  bool operator==(const Move&) const = default;

  static Move ToBase(int from) { return Move{MoveKind::kToBase, int8_t(from), 0}; }
  static Move ToPile(int from, int to) { return Move{MoveKind::kToPile, int8_t(from), int8_t(to)}; }
  static Move Reverse(int pile) { return Move{MoveKind::kReverse, int8_t(pile), 0}; }
};

// At most: a base move from each of the 8 sources, 7 pile moves from the reserve and 6 from
// each pile (never onto itself), and the 7 reversals: 8 + 7 + 42 + 7.
inline constexpr int kMaxLegalMoves = 64;
using Moves = kit::MoveList<Move, kMaxLegalMoves>;

// The checks below are inline: a search asks them of every move of every table.

// The base a card goes to: suit index + 1.
inline int BaseFor(int card) { return cards::SuitIndex(card) + 1; }
// The next card of its suit's base.
inline bool FitsOnBase(const Castle& table, int card) {
  const Base& base = table.base(BaseFor(card));
  return !base.empty() && card == base.back() + 1;
}
// A card builds on one a rank above it, whatever the suit.
inline bool BuildsOn(int below, int card) { return cards::Rank(below) - cards::Rank(card) == 1; }
// Any card on an empty pile; else one the pile's top card takes.
inline bool FitsOnPile(const Castle& table, int pile, int card) {
  const Pile& p = table.pile(pile);
  return p.empty() || BuildsOn(p.back(), card);
}
// Whether the reserve (kReserve) or pile 1..7 holds a card to play.
inline bool HasCard(const Castle& table, int source) {
  return source == kReserve ? !table.reserve.empty() : !table.pile(source).empty();
}
inline int TopCard(const Castle& table, int source) {
  return source == kReserve ? table.reserve.back() : table.pile(source).back();
}

// Every move Apply accepts, each once, except reversing a pile of 0 or 1 card: Apply accepts
// that (it uses the reversal up) but it changes nothing on the table, so it is left out.
Moves LegalMoves(const Castle& table);

// Checks the move against the rules and makes it when it fits; says whether it did. A move
// that does not fit leaves the table as it was.
bool Apply(Castle& table, const Move& move);

}  // namespace korvane::games::castle
