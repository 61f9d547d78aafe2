// Nestor's deal: seven columns of seven from the top of the deck, no card on one of its own
// rank, the three cards left the reserve. Plain data, nothing drawn: the play loop shows each
// step of it, a solver starts from it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "cards/deck.h"
#include "games/nestor/nestor_rules.h"

namespace korvane::games::nestor {

// The draw-down shuffle of the undealt cards deck[1..cards_left], in place.
void ReshuffleUndealt(cards::Deck& deck, int cards_left, const cards::UniformDraw& draw);

// The deal's random: a new order of all 52 cards in deck[1..52], and a re-shuffle of the
// undealt cards deck[1..cards_left] in place, each with fresh numbers.
struct DealShuffles {
  std::function<void(cards::Deck&)> shuffle_deck;
  std::function<void(cards::Deck&, int cards_left)> reshuffle_undealt;
};

// One place of the deal looked at, in order: the card dealt there, or the fifth conflict that
// threw the deal away while looking for it.
struct DealStep {
  int8_t column = 0;
  int8_t position = 0;  // 1..7 from the column's bottom
  int8_t card = 0;      // 0: the deal restarted here
  bool restarted() const { return card == 0; }
};

struct NestorDeal {
  Nestor table;
  cards::Deck deck{};         // as the deal left it; the reserve cards are deck[1..3]
  int cards_left = 0;  // the three reserve cards
  int conflicts = 0;   // over the whole deal, a restart included
  std::vector<DealStep> steps;
};

// Shuffles and deals a game: column by column, seven cards each from the top of the deck.
// A card that would lie on one of its own rank is a conflict: the fifth of the game restarts
// the deal from a new shuffle, every other one re-shuffles the undealt cards and looks again.
// The three cards left become the reserve, deck[1] as X.
NestorDeal Deal(const DealShuffles& shuffles);

// A new game with the generator's shuffles: ShuffledDeck for a new shuffle, and the undealt
// cards re-shuffled after a reseed of their own.
NestorDeal ShuffleAndDeal(const cards::Shuffles& shuffles);

}  // namespace korvane::games::nestor
