/*
 * Loads the whole shuffled deck into the stock, then pops cards off its back onto the piles,
 * logging each in turn.
 */
#include "games/klondike/klondike_deal.h"

#include "cards/card.h"

namespace korvane::games::klondike {

KlondikeDeal Deal(const cards::Deck& shuffled) {
  KlondikeDeal deal;
  deal.deck = shuffled;
  Klondike& table = deal.table;
  for (int i = 1; i <= cards::kCardsInDeck; ++i) table.stock.push_back(shuffled[i]);
  for (int i = 1; i <= kPiles; ++i) {
    for (int p = i; p <= kPiles; ++p) {
      const int card = table.stock.back();
      table.stock.pop_back();
      table.pile(p).cards.push_back(card);
      // The first card, deck[52], is face up on pile 1 (i == p == 1); the last, deck[25], ends
      // pile 7.
      deal.order.push_back(DealtCard{i, p, card, i == p});
    }
  }
  for (TableauPile& pile : table.piles) pile.face_up = 1;
  return deal;
}

KlondikeDeal ShuffleAndDeal(const cards::Shuffles& shuffles) {
  return Deal(cards::ShuffledDeck(shuffles));
}

}  // namespace korvane::games::klondike
