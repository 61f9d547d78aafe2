// Sets of cards as one 64-bit word (bit c: card c), as Klondike's safe moves and its
// relaxation read the table.
#pragma once
#include <cstdint>

#include "cards/card.h"
#include "games/klondike/klondike_rules.h"

namespace korvane::solver::klondike {

using Cards = uint64_t;  // bit c: card c
constexpr Cards Bit(int card) { return Cards(1) << card; }
constexpr Cards kAllCards = ((Cards(1) << (cards::kCardsInDeck + 1)) - 1) & ~Cards(1);
constexpr Cards kKings = Bit(13) | Bit(26) | Bit(39) | Bit(52);
constexpr Cards kAces = Bit(1) | Bit(14) | Bit(27) | Bit(40);

inline int BaseHeight(const games::klondike::Klondike& s, int suit_index) {
  return s.bases[suit_index].size();
}

// A base holds its suit from the ace up.
inline Cards CardsOnBases(const games::klondike::Klondike& s) {
  Cards cards = 0;
  for (int suit = 0; suit < games::klondike::kBases; ++suit)
    cards |= (Bit(BaseHeight(s, suit)) - 1) << (suit * cards::kRanksPerSuit + 1);
  return cards;
}

}  // namespace korvane::solver::klondike
