/*
 * Splits a shuffled deck into four foundation starters, one each of ranks 1 to 4, and a stock made
 * of whatever is left, in deck order.
 */
#include "games/calculation/calculation_deal.h"

#include "cards/card.h"

namespace korvane::games::calculation {

CalculationDeal Deal(const cards::Deck& shuffled) {
  CalculationDeal deal;
  deal.deck = shuffled;
  int n = cards::kCardsInDeck;
  for (int k = 1; k <= kFoundations; ++k) {
    for (int i = 1; i <= n; ++i) {
      if (cards::Rank(deal.deck[i]) != k) continue;
      deal.table.foundation(k).push_back(deal.deck[i]);
      // The card moved here may not have been looked at yet; the next rank's search starts again
      // from 1 and covers it.
      deal.deck[i] = deal.deck[n];
      --n;
      break;
    }
  }
  for (int i = 1; i <= n; ++i) deal.table.stock.push_back(deal.deck[i]);
  return deal;
}

CalculationDeal ShuffleAndDeal(const cards::Shuffles& shuffles) {
  return Deal(cards::ShuffledDeck(shuffles));
}

}  // namespace korvane::games::calculation
