// Calculation's deal: the first ace, two, three and four out of the shuffled deck onto the
// foundations, the rest the stock. Plain data, nothing drawn.
#pragma once
#include "cards/deck.h"
#include "games/calculation/calculation_rules.h"

namespace korvane::games::calculation {

// A new game from the shuffled deck(1..52) (element 0 unused, the top card last): the first
// ace, two, three and four from the bottom start foundations W..Z; each is taken out by
// moving the deck's last card into its place. `deck` is that deck afterwards, its cards
// 1..48 the stock, as the shared deck mirrors it.
struct CalculationDeal {
  Calculation table;
  cards::Deck deck{};
};
CalculationDeal Deal(const cards::Deck& shuffled);

// A new game: the deck shuffled with the generator, then dealt.
CalculationDeal ShuffleAndDeal(const cards::Shuffles& shuffles);

}  // namespace korvane::games::calculation
