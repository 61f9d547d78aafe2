// Storehouse's deal: the twos out of the shuffled deck onto their bases, thirteen cards to the
// storehouse and one to each pile from the top, the rest the stock. Plain data, nothing drawn.
#pragma once
#include "cards/deck.h"
#include "games/storehouse/storehouse_rules.h"

namespace korvane::games::storehouse {

struct StorehouseDeal {
  Storehouse table;
  // The deck with the twos taken out and the gaps closed: the other 48 cards in their
  // shuffled order in deck[1..48]; the storehouse and the piles were dealt from its top, so
  // the stock is deck[1..31].
  cards::Deck deck{};
};
// A new game from a shuffled deck: the twos on their bases, 13 cards to the storehouse (the
// last dealt is its top), one card to each pile A..D, 31 in the stock, two redeals left.
StorehouseDeal Deal(const cards::Deck& shuffled);

// A new game: the deck shuffled with the generator, then dealt. The generator is left as the
// deal left it: the redeals to come draw on from there.
StorehouseDeal ShuffleAndDeal(const cards::Shuffles& shuffles);

}  // namespace korvane::games::storehouse
