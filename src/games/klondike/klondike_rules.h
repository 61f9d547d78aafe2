// Klondike's rules as plain data and pure functions: the stock, the discard pile, four bases
// and seven tableau piles with their face-up counts; whether a card or run fits; the legal
// moves and applying one. Nothing here draws, reads keys or sounds, so a solver can play on
// copies: a table is one block of fixed size.
#pragma once
#include <array>
#include <cstdint>

#include "cards/card.h"
#include "games/kit/fixed_pile.h"
#include "games/kit/move_list.h"

namespace korvane::games::klondike {

inline constexpr int kPiles = 7;
inline constexpr int kBases = 4;
inline constexpr int kDealtCards = 28;
// Six face-down cards under a run from king to ace.
inline constexpr int kPileRoom = 19;

using Base = kit::FixedPile<13>;

struct TableauPile {
  kit::FixedPile<kPileRoom> cards;  // bottom first
  int8_t face_up = 0;               // the last face_up cards are face up; >= 1 unless empty

  bool empty() const { return cards.empty(); }
  int size() const { return cards.size(); }
  int face_down() const { return size() - face_up; }
  int last() const { return cards.back(); }
  int first_face_up() const { return cards[size() - face_up]; }
  bool operator==(const TableauPile&) const = default;
};

struct Klondike {
  kit::FixedPile<52> stock;    // bottom first; the top card, turned next, is back()
  kit::FixedPile<24> discard;  // bottom first; only back() is playable
  std::array<Base, kBases> bases;             // [d - 1]: base d = suit index + 1
  std::array<TableauPile, kPiles> piles;      // [p - 1]: pile p, key "A" + p - 1

  TableauPile& pile(int p) { return piles[p - 1]; }
  const TableauPile& pile(int p) const { return piles[p - 1]; }
  Base& base(int d) { return bases[d - 1]; }
  const Base& base(int d) const { return bases[d - 1]; }

  int Score() const;  // the cards on the bases
  bool Won() const;   // all four bases hold 13 cards
  uint64_t Hash() const;
  bool operator==(const Klondike&) const = default;
};

enum class From : int8_t { kStock, kDiscard, kPile };

struct Source {
  From from = From::kStock;
  int pile = 0;  // 1..7 for a tableau pile
  bool operator==(const Source&) const = default;
};

// What the first key of a move picked up; it stays on its source until placed.
struct Selection {
  Source source;
  int moving = 0;      // the source's top card (a pile's last card)
  int run_bottom = 0;  // a pile's first face-up card; else the moving card
  int run_length = 1;  // a pile's face-up count; 1 otherwise
};

// One whole move: the stock's top card to the discard pile, or a card (a tableau pile's whole
// face-up run, onto another pile) from the discard pile or a tableau pile to the bases or a pile.
enum class To : int8_t { kDiscard, kBases, kPile };
struct Move {
  From from = From::kStock;
  int8_t from_pile = 0;  // 1..7 when from is a pile
  To to = To::kDiscard;
  int8_t to_pile = 0;  // 1..7 when to is a pile

  static Move StockToDiscard() { return Move{}; }
  static Move ToBases(Source s) { return Move{s.from, int8_t(s.pile), To::kBases, 0}; }
  static Move ToPile(Source s, int n) { return Move{s.from, int8_t(s.pile), To::kPile, int8_t(n)}; }
  Source source() const { return Source{from, from_pile}; }
  bool operator==(const Move&) const = default;
};

// The stock's move, and from the discard pile and each of seven piles one to the bases and
// one to each of seven piles.
using Moves = kit::MoveList<Move, 1 + 8 * (1 + kPiles)>;

// False when the source holds no card.
bool Select(const Klondike& table, Source source, Selection& selection);

// The base a card goes to: suit index + 1.
inline int BaseFor(int card) { return cards::SuitIndex(card) + 1; }
// An ace on its (empty) base, or the next card of the base's suit. (Inline, like the next
// check: a solver asks them of every table it meets.)
inline bool FitsOnBase(const Klondike& table, int card) {
  const Base& base = table.base(BaseFor(card));
  if (cards::Rank(card) == cards::kAce) return base.empty();
  return !base.empty() && card == base.back() + 1;
}
// An empty pile takes only a king; otherwise the test card must be one rank below the pile's
// last card and of the other colour.
inline bool FitsOnPile(const Klondike& table, int pile, int test_card, int moving_card) {
  const TableauPile& p = table.pile(pile);
  using cards::Rank;
  if (p.empty()) return Rank(test_card) == cards::kKing || Rank(moving_card) == cards::kKing;
  return cards::DifferentColours(test_card, p.last()) && Rank(p.last()) - Rank(test_card) == 1;
}
// The card a pile checks: the run's bottom card for a tableau source.
int TestCard(const Selection& selection);
// How many cards a move onto a pile carries: a tableau source moves its whole face-up run.
int CardsMovedToPile(const Selection& selection);

// Whole moves: each checks its rule, applies the move when it fits and says whether it did;
// a refused move leaves the table as it was.
bool Apply(Klondike& table, const Move& move);
Moves LegalMoves(const Klondike& table);

// The same moves from a selection, as the play loop holds them.
bool MoveStockToDiscard(Klondike& table);
bool MoveToBase(Klondike& table, const Selection& selection);
bool MoveToPile(Klondike& table, const Selection& selection, int pile);

}  // namespace korvane::games::klondike
