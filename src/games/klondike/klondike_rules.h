// Klondike's rules as plain data and pure functions: the stock, the discard pile, four bases
// and seven tableau piles with their face-up counts; whether a card or run fits; applying a
// move. Nothing here draws, reads keys or sounds, so a solver can play on copies.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace korvane::games::klondike {

inline constexpr int kPiles = 7;
inline constexpr int kBases = 4;
inline constexpr int kDealtCards = 28;

struct TableauPile {
  std::vector<int16_t> cards;  // bottom first
  int face_up = 0;             // the last face_up cards are face up; >= 1 unless empty

  bool empty() const { return cards.empty(); }
  int size() const { return int(cards.size()); }
  int face_down() const { return size() - face_up; }
  int16_t last() const { return cards.back(); }
  int16_t first_face_up() const { return cards[cards.size() - face_up]; }
  bool operator==(const TableauPile&) const = default;
};

struct Klondike {
  std::vector<int16_t> stock;    // bottom first; the top card, turned next, is back()
  std::vector<int16_t> discard;  // bottom first; only back() is playable
  std::array<std::vector<int16_t>, kBases> bases;  // [d - 1]: base d = suit index + 1
  std::array<TableauPile, kPiles> piles;           // [p - 1]: pile p, key "A" + p - 1

  TableauPile& pile(int p) { return piles[p - 1]; }
  const TableauPile& pile(int p) const { return piles[p - 1]; }
  std::vector<int16_t>& base(int d) { return bases[d - 1]; }
  const std::vector<int16_t>& base(int d) const { return bases[d - 1]; }

  int Score() const;  // the cards on the bases
  bool Won() const;   // all four bases hold 13 cards
  bool operator==(const Klondike&) const = default;
};

enum class From { kStock, kDiscard, kPile };

struct Source {
  From from = From::kStock;
  int pile = 0;  // 1..7 for a tableau pile
  bool operator==(const Source&) const = default;
};

// What the first key of a move picked up; it stays on its source until placed.
struct Selection {
  Source source;
  int16_t moving = 0;      // the source's top card (a pile's last card)
  int16_t run_bottom = 0;  // a pile's first face-up card; else the moving card
  int run_length = 1;      // a pile's face-up count; 1 otherwise
};

// A new game's table: the stock is the deck's undealt cards, deck[1..cards_left].
Klondike FromDeck(std::span<const int16_t> undealt_bottom_first);

struct DealtCard {
  int row;  // 1..7: the card's place in its pile
  int pile;
  int16_t card;
  bool face_up;
};
// Deals 28 cards from the top of the stock, row by row: row i gives one card to each of piles
// i..7, and the last card of every pile lies face up. Returns the cards in dealing order.
std::vector<DealtCard> Deal(Klondike& table);

// False when the source holds no card.
bool Select(const Klondike& table, Source source, Selection& selection);

// The base a card goes to: suit index + 1.
int BaseFor(int card);
// An ace on its (empty) base, or the next card of the base's suit.
bool FitsOnBase(const Klondike& table, int card);
// An empty pile takes only a king; otherwise the test card must be one rank below the pile's
// last card and of the other colour.
bool FitsOnPile(const Klondike& table, int pile, int test_card, int moving_card);
// The card a pile checks: the run's bottom card for a tableau source.
int TestCard(const Selection& selection);
// How many cards a move onto a pile carries: a tableau source moves its whole face-up run.
int CardsMovedToPile(const Selection& selection);

// The steps a move is made of.
void AddToBase(Klondike& table, int card);
void AddToPile(Klondike& table, int pile, std::span<const int16_t> cards);
// The cards that a move of count cards takes from the top of a pile, bottom first.
std::vector<int16_t> TopCards(const TableauPile& pile, int count);
// Takes count cards off the source; a pile left with no face-up card turns its last face-down
// card up.
void RemoveFromSource(Klondike& table, Source source, int count);

// Whole moves: each checks its rule, applies the move when it fits and says whether it did.
bool MoveStockToDiscard(Klondike& table);
bool MoveToBase(Klondike& table, const Selection& selection);
bool MoveToPile(Klondike& table, const Selection& selection, int pile);

}  // namespace korvane::games::klondike
