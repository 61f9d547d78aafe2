/*
 * Deals the opening table and records each step for replay. The deck is consumed from deck[52]
 * downwards, and a card is looked at before it is taken, so a conflict can re-order the undealt
 * cards without disturbing those already placed.
 */
#include "games/nestor/nestor_deal.h"

#include "cards/card.h"

namespace korvane::games::nestor {

void ReshuffleUndealt(cards::Deck& deck, int cards_left, const cards::UniformDraw& draw) {
  const std::vector<int16_t> undealt(deck.begin() + 1, deck.begin() + 1 + cards_left);
  const std::vector<int16_t> shuffled = cards::DrawDown(undealt, draw);
  for (int i = 0; i < cards_left; ++i) deck[i + 1] = shuffled[i];
}

namespace {

// One pass of the deal from a new shuffle; false when its fifth conflict threw it away.
bool DealFromNewShuffle(const DealShuffles& shuffles, NestorDeal& deal) {
  // Conflicts and steps are not reset here: after a restart the steps hold both passes, divided by
  // the entry with card 0.
  deal.table = Nestor{};
  shuffles.shuffle_deck(deal.deck);
  deal.cards_left = cards::kCardsInDeck;
  for (int c = 1; c <= kColumns; ++c) {
    Column& column = deal.table.column(c);
    for (int i = 1; i <= kColumnRoom; ++i) {
      // An empty column takes any card. Later a fitting card still exists, since at least four
      // cards are undealt and at most three share the top card's rank.
      while (ConflictsWith(column, deal.deck[deal.cards_left])) {
        if (++deal.conflicts == kRestartConflict) {
          deal.steps.push_back(DealStep{int8_t(c), int8_t(i), 0});
          return false;
        }
        shuffles.reshuffle_undealt(deal.deck, deal.cards_left);
      }
      const int card = deal.deck[deal.cards_left];
      deal.cards_left -= 1;
      column.push_back(card);
      deal.steps.push_back(DealStep{int8_t(c), int8_t(i), int8_t(card)});
    }
  }
  // The columns used deck[52] down to deck[4], 49 cards, which leaves these three.
  for (int r = 1; r <= kReserves; ++r) deal.table.reserve(r).push_back(deal.deck[r]);
  return true;
}

}  // namespace

NestorDeal Deal(const DealShuffles& shuffles) {
  NestorDeal deal;
  // Twice at most: the count goes on over a restart, and only its fifth conflict restarts.
  while (!DealFromNewShuffle(shuffles, deal)) {
  }
  return deal;
}

NestorDeal ShuffleAndDeal(const cards::Shuffles& shuffles) {
  DealShuffles deal_shuffles;
  deal_shuffles.shuffle_deck = [&shuffles](cards::Deck& deck) {
    deck = cards::ShuffledDeck(shuffles);
  };
  deal_shuffles.reshuffle_undealt = [&shuffles](cards::Deck& deck, int cards_left) {
    ReshuffleUndealt(deck, cards_left, shuffles.Reseeded());
  };
  return Deal(deal_shuffles);
}

}  // namespace korvane::games::nestor
