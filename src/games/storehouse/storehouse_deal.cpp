/*
 * Turns a shuffled deck into a starting table by counting down one index, so the order of the
 * loops decides who gets which card.
 */
#include "games/storehouse/storehouse_deal.h"

#include "cards/card.h"

namespace korvane::games::storehouse {

StorehouseDeal Deal(const cards::Deck& shuffled) {
  StorehouseDeal deal;
  cards::Deck& deck = deal.deck;
  deck = shuffled;
  // The twos come out of deck[1..52] one by one, each gap closed from above.
  int count = cards::kCardsInDeck;
  // Each pass shortens the live part of the deck by one, 52 to 48; the slots above it keep stale
  // values.
  for (int two : kTwos) {
    for (int i = 1; i <= count; ++i) {
      if (deck[i] != two) continue;
      for (int f = i; f < count; ++f) deck[f] = deck[f + 1];
      --count;
      break;
    }
  }
  Storehouse& table = deal.table;
  for (int s = 1; s <= kBases; ++s) table.base(s).push_back(kTwos[s - 1]);
  // The storehouse takes deck[48] down to deck[36], the piles deck[35] to deck[32], which leaves
  // deck[31] as the stock's top.
  for (int i = 0; i < kStorehouseCards; ++i) table.storehouse.push_back(deck[count--]);
  for (int p = 1; p <= kPiles; ++p) table.pile(p).push_back(deck[count--]);
  for (int i = 1; i <= count; ++i) table.stock.push_back(deck[i]);
  table.redeals_left = kRedeals;
  return deal;
}

StorehouseDeal ShuffleAndDeal(const cards::Shuffles& shuffles) {
  return Deal(cards::ShuffledDeck(shuffles));
}

}  // namespace korvane::games::storehouse
