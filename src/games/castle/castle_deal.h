// Castle's deal: the aces out of the shuffled deck onto their bases, then the piles and the
// reserve from the top. Plain data, nothing drawn: the play loop shows it card by card, a solver
// starts from it.
#pragma once
#include <array>

#include "cards/deck.h"
#include "games/castle/castle_rules.h"

namespace korvane::games::castle {

// Takes the aces out of deck[1..52]: scanning from position 1, the first ace found gets the
// card at deck[n] in its place, n goes down by one and the scan starts again, until a whole
// scan finds none. Returns n, the count of cards left at the bottom (48 for a whole deck).
int TakeOutAces(cards::Deck& deck);

// One card as the deal lays it down.
struct DealtCard {
  int pile;  // 1..7, or kReserve
  int row;   // its place in the pile or the reserve, 1 = the bottom
  int card;
};

struct CastleDeal {
  Castle table;
  cards::Deck deck{};  // after the aces were taken out: the 48 cards to deal in deck[1..48]
  std::array<DealtCard, kPiles * kDealRows + kReserveCards> order{};  // in dealing order
};

// A new game from a shuffled deck: the aces on their bases, then from the top of the deck six
// rows across the seven piles, then six cards to the reserve.
CastleDeal Deal(const cards::Deck& shuffled);

// A new game: the deck shuffled with the generator, then dealt.
CastleDeal ShuffleAndDeal(const cards::Shuffles& shuffles);

}  // namespace korvane::games::castle
