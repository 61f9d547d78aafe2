// Storehouse's rules as plain data and pure functions: the stock, the discard pile, the
// storehouse (a reserve played from its top), four tableau piles built down in suit and four
// bases built up in suit from the two to the king and then the ace; whether a card fits; the
// legal moves and applying one. Nothing here draws, reads keys or sounds. The redeal's shuffle
// takes its random draw as an argument, so a solver with the game's generator replays it.
#pragma once
#include <array>
#include <cstdint>

#include "cards/deck.h"
#include "games/kit/fixed_pile.h"
#include "games/kit/move_list.h"

namespace korvane::games::storehouse {

inline constexpr int kPiles = 4;
inline constexpr int kBases = 4;
inline constexpr int kStorehouseCards = 13;
inline constexpr int kRedeals = 2;
// The deck less the twos, the storehouse and one card per pile; a redeal gives the stock at
// most the discard pile, which holds nothing but turned stock cards.
inline constexpr int kStockRoom = 31;
// Every card but the four twos, which never leave their bases.
inline constexpr int kPileRoom = 48;
// The four twos, one per suit.
inline constexpr std::array<int, kBases> kTwos = {2, 15, 28, 41};

using Base = kit::FixedPile<13>;  // the two first, then up to the king and last the ace
using Pile = kit::FixedPile<kPileRoom>;

struct Storehouse {
  kit::FixedPile<kStockRoom> stock;    // bottom first; the top card, turned next, is back()
  kit::FixedPile<kStockRoom> discard;  // bottom first; only back() is playable
  kit::FixedPile<kStorehouseCards> storehouse;  // bottom first; only back() is playable
  std::array<Base, kBases> bases;               // [s - 1]: base s = suit index + 1
  std::array<Pile, kPiles> piles;               // [p - 1]: pile p, key "A" + p - 1
  int8_t redeals_left = 0;

  Pile& pile(int p) { return piles[p - 1]; }
  const Pile& pile(int p) const { return piles[p - 1]; }
  Base& base(int s) { return bases[s - 1]; }
  const Base& base(int s) const { return bases[s - 1]; }

  int Score() const;  // the cards on the bases
  bool Won() const;   // all four bases hold 13 cards
  uint64_t Hash() const;
  bool operator==(const Storehouse&) const = default;
};

enum class Place : int8_t { kStorehouse, kPile, kStock, kDiscard };

struct Source {
  Place place = Place::kStock;
  int8_t pile = 0;  // 1..4 for a tableau pile
  bool operator==(const Source&) const = default;
};

// The number the keys count a source by: 1 the storehouse, 2..5 piles A..D, 6 the stock,
// 7 the discard pile.
int SourceNumber(Source source);

// One whole move: a top card to the bases or to a pile, the stock's top card to the discard
// pile, or the redeal (the discard pile shuffled back into a used-up stock).
enum class To : int8_t { kBases, kPile, kDiscard, kRedeal };
struct Move {
  Place from = Place::kStock;
  int8_t from_pile = 0;  // 1..4 when from is a pile
  To to = To::kBases;
  int8_t to_pile = 0;  // 1..4 when to is a pile

  static Move ToBases(Source s) { return Move{s.place, s.pile, To::kBases, 0}; }
  static Move ToPile(Source s, int p) { return Move{s.place, s.pile, To::kPile, int8_t(p)}; }
  static Move StockToDiscard() { return Move{Place::kStock, 0, To::kDiscard, 0}; }
  static Move Redeal() { return Move{Place::kStock, 0, To::kRedeal, 0}; }
  Source source() const { return Source{from, from_pile}; }
  bool operator==(const Move&) const = default;
};

// At most: the storehouse to the bases and four piles (5), each pile to the bases and the
// three others (4 x 4), the stock to the bases, four piles and the discard pile (6), the
// discard pile to the bases and four piles (5). A redeal only replaces the stock's moves.
using Moves = kit::MoveList<Move, 5 + 4 * 4 + 6 + 5>;

// The source's top card, or 0 when it holds none.
int TopCard(const Storehouse& table, Source source);

// The base a card goes to: suit index + 1.
int BaseFor(int card);
// The next rank above the base's top card, three on two up to king on queen, then the ace on
// the king.
bool FitsOnBase(const Storehouse& table, int card);
// Down in suit: one rank below the top card of its suit, a king on the ace.
bool BuildsDown(int top, int card);
// Whether the card from `source` may go onto pile p: the storehouse's card fills an empty
// pile; once the storehouse is empty a stock or discard card goes onto any pile; otherwise
// the pile must have a top card that the card builds down on.
bool FitsOnPile(const Storehouse& table, Source source, int card, int pile);
// "Q" on a used-up stock while a redeal is left.
bool CanRedeal(const Storehouse& table);

// Whole moves: each checks its rule, applies the move when it fits and says whether it did; a
// refused move leaves the table as it was. A redeal shuffles the discard pile into the stock
// by the draw-down shuffle with `draw` (the discard pile's bottom card first), empties the
// discard pile and uses up one redeal; no other move draws.
bool Apply(Storehouse& table, const Move& move, const cards::UniformDraw& draw);
// Every move that Apply accepts, each once.
Moves LegalMoves(const Storehouse& table);

}  // namespace korvane::games::storehouse
