// Calculation's rules as plain data and pure functions: the stock, four foundations W..Z each
// built in its own order of ranks (by ones, twos, threes and fours, suits aside), and three
// discard piles A..C whose top card may go to a foundation and which may be reversed whole.
// Nothing here draws, reads keys or sounds, so a solver can play on copies.
#pragma once
#include <array>
#include <cstdint>

#include "games/kit/fixed_pile.h"
#include "games/kit/move_list.h"

namespace korvane::games::calculation {

inline constexpr int kFoundations = 4;
inline constexpr int kPiles = 3;
inline constexpr int kStockCards = 48;  // what is left once the four starting cards are out
inline constexpr int kFoundationCards = 13;
inline constexpr int kStartingScore = 4;

// A move's source: the stock's top card, or discard pile 1..3's top card.
inline constexpr int kStock = 0;

// The rank (1 ace .. 13 king) that the j-th card of foundation k must have, j = 1..14;
// entry 14 is 0, which no card has, so a complete foundation takes nothing more.
int NeededRank(int foundation, int j);

using Stock = kit::FixedPile<kStockCards>;
using Foundation = kit::FixedPile<kFoundationCards>;
using DiscardPile = kit::FixedPile<kStockCards>;  // every stock card may end on one pile

struct Calculation {
  Stock stock;                                      // bottom first; back() is turned next
  std::array<Foundation, kFoundations> foundations;  // [k - 1]: foundation k, key "W" + k - 1
  std::array<DiscardPile, kPiles> piles;            // [p - 1]: pile p, key "A" + p - 1

  Foundation& foundation(int k) { return foundations[k - 1]; }
  const Foundation& foundation(int k) const { return foundations[k - 1]; }
  DiscardPile& pile(int p) { return piles[p - 1]; }
  const DiscardPile& pile(int p) const { return piles[p - 1]; }

  int Score() const;  // the cards on the foundations
  bool Won() const;   // all four foundations complete
  uint64_t Hash() const;
  bool operator==(const Calculation&) const = default;
};

enum class MoveKind : int8_t {
  kToFoundation,  // source's top card (the stock or a pile) onto foundation `target`
  kToPile,        // the stock's top card onto discard pile `target`
  kReverse,       // discard pile `target` turned over whole: free, any time
};

struct Move {
  MoveKind kind = MoveKind::kToFoundation;
  int8_t source = kStock;  // kStock or a pile 1..3; only kStock for kToPile and kReverse,
                           // so that each move has a single form
  int8_t target = 1;       // foundation 1..4, or pile 1..3
  bool operator==(const Move&) const = default;
};

inline Move ToFoundation(int source, int foundation) {
  return Move{MoveKind::kToFoundation, int8_t(source), int8_t(foundation)};
}
inline Move ToPile(int pile) { return Move{MoveKind::kToPile, kStock, int8_t(pile)}; }
inline Move Reverse(int pile) { return Move{MoveKind::kReverse, kStock, int8_t(pile)}; }

// The rank foundation k needs next; 0 once it is complete.
int NextRank(const Calculation& table, int foundation);
// A card fits a foundation when its rank is the one the foundation needs next.
bool FitsOnFoundation(const Calculation& table, int foundation, int card);
// Whether the source (kStock or a pile) has a card to take in hand, and that card.
bool HasCard(const Calculation& table, int source);
int TopCard(const Calculation& table, int source);

// At most 4 sources x 4 foundations, 3 stock-to-pile moves and 3 reversals.
inline constexpr int kMaxMoves = 4 * kFoundations + kPiles + kPiles;
// Every move Apply takes, each once. Reversals of piles with fewer than two cards change
// nothing and are left out; Apply takes them all the same.
kit::MoveList<Move, kMaxMoves> LegalMoves(const Calculation& table);
// Checks the move and makes it when it fits; a refused move leaves the table as it was.
bool Apply(Calculation& table, const Move& move);

}  // namespace korvane::games::calculation
