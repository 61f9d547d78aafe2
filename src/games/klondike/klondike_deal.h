// Klondike's deal: 28 cards from the top of the shuffled deck to the seven piles, the rest the
// stock. Plain data, nothing drawn: the play loop shows it card by card, a solver starts from it.
#pragma once
#include <vector>

#include "cards/deck.h"
#include "games/klondike/klondike_rules.h"

namespace korvane::games::klondike {

struct DealtCard {
  int row;  // 1..7: the card's place in its pile
  int pile;
  int card;
  bool face_up;
};

struct KlondikeDeal {
  Klondike table;
  cards::Deck deck{};            // the shuffled deck; the stock is its deck[1..24]
  std::vector<DealtCard> order;  // in dealing order
};

// Row by row from the top of the deck: row i gives one card to each of piles i..7, and the
// last card of every pile lies face up. The 24 cards left, deck[1..24], are the stock.
KlondikeDeal Deal(const cards::Deck& shuffled);

// A new game: the deck shuffled with the generator, then dealt.
KlondikeDeal ShuffleAndDeal(const cards::Shuffles& shuffles);

}  // namespace korvane::games::klondike
