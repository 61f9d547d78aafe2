/*
 * Turns a shuffled deck into a starting table without drawing anything. The aces come out first,
 * which packs the cards to deal into the low deck positions. The deal then counts down through
 * them, filling the table and the order list in step.
 */
#include "games/castle/castle_deal.h"

#include "cards/card.h"

namespace korvane::games::castle {

int TakeOutAces(cards::Deck& deck) {
  int n = cards::kCardsInDeck;
  for (bool found = true; found;) {
    found = false;
    for (int i = 1; i <= n; ++i) {
      if (cards::Rank(deck[i]) != cards::kAce) continue;
      // The card moved in may itself be an ace, so the scan restarts. An ace at position n is
      // copied onto itself and cut off by the smaller n.
      deck[i] = deck[n];
      --n;
      found = true;
      break;
    }
  }
  return n;
}

CastleDeal Deal(const cards::Deck& shuffled) {
  CastleDeal deal;
  deal.deck = shuffled;
  TakeOutAces(deal.deck);
  Castle& table = deal.table;
  // Gives the codes 1, 14, 27 and 40 for bases 1 to 4.
  for (int d = 1; d <= kBases; ++d) table.base(d).push_back(13 * d - 12);
  // 7 * 6 + 6 = 48. The piles use deck[48] down to deck[7], so deck[1] ends as the reserve's top
  // card.
  int cards_left = kPiles * kDealRows + kReserveCards;
  int dealt = 0;
  for (int r = 1; r <= kDealRows; ++r) {
    for (int p = 1; p <= kPiles; ++p) {
      const int card = deal.deck[cards_left--];
      table.pile(p).push_back(card);
      deal.order[dealt++] = DealtCard{p, r, card};
    }
  }
  for (int r = 1; r <= kReserveCards; ++r) {
    const int card = deal.deck[cards_left--];
    table.reserve.push_back(card);
    deal.order[dealt++] = DealtCard{kReserve, r, card};
  }
  return deal;
}

CastleDeal ShuffleAndDeal(const cards::Shuffles& shuffles) {
  return Deal(cards::ShuffledDeck(shuffles));
}

}  // namespace korvane::games::castle
