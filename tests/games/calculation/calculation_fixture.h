// A Calculation game on a test PC with the tone recorder attached and the game's mouse handler
// bound, and hand-built positions.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cards/card.h"
#include "games/calculation/calculation.h"
#include "games/kit/game_keys.h"
#include "games/kit/game_mouse.h"
#include "support/game_fixture.h"
#include "support/test_pc.h"

namespace korvane::games::calculation {

inline int C(cards::Suit suit, int rank) { return cards::CardCode(suit, rank); }

inline const std::string kCtrlA = "\x01", kCtrlB = "\x02", kCtrlC = "\x03";
// An extended key: character 0, then the scan code.
inline std::string Extended(char scan) { return std::string(1, '\0') + scan; }

template <int N>
void SetCards(kit::FixedPile<N>& pile, std::initializer_list<int> cards) {
  pile = kit::FixedPile<N>(cards);
}

// The stock from the cards no other place holds, in code order, then `top` (its last card
// turned first), so that every card is there once.
inline void FillStock(Calculation& c, std::initializer_list<int> top) {
  std::vector<bool> used(53, false);
  for (const Foundation& f : c.foundations)
    for (int card : f) used[card] = true;
  for (const DiscardPile& p : c.piles)
    for (int card : p) used[card] = true;
  for (int card : top) used[card] = true;
  c.stock.clear();
  for (int card = 1; card <= 52; ++card)
    if (!used[card]) c.stock.push_back(card);
  for (int card : top) c.stock.push_back(card);
}

// A table with a little of everything: W up to the five (needs a six), X 2-4-6 (needs an
// eight), Y only its three (needs a six too), Z 4-8 (needs a queen); pile A with the six of
// hearts on top (fits W and Y), pile B with the eight of hearts on top (fits X), pile C empty;
// the queen of spades (fits Z) on the stock, the jack of hearts (fits nothing) under it.
inline Calculation SampleTable() {
  Calculation c;
  SetCards(c.foundation(1), {C(kClubs, 1), C(kClubs, 2), C(kClubs, 3), C(kClubs, 4), C(kClubs, 5)});
  SetCards(c.foundation(2), {C(kDiamonds, 2), C(kDiamonds, 4), C(kDiamonds, 6)});
  SetCards(c.foundation(3), {C(kDiamonds, 3)});
  SetCards(c.foundation(4), {C(kSpades, 4), C(kDiamonds, 8)});
  SetCards(c.pile(1), {C(kHearts, 13), C(kSpades, 7), C(kHearts, 6)});
  SetCards(c.pile(2), {C(kSpades, 9), C(kHearts, 8)});
  FillStock(c, {C(kHearts, 11), C(kSpades, 12)});
  return c;
}

// Foundations W, X, Y complete and Z one card short of its king.
inline Calculation AlmostWon() {
  Calculation c;
  for (int k = 1; k <= kFoundations; ++k) {
    const int cards = k == 4 ? 12 : 13;
    for (int j = 1; j <= cards; ++j) {
      // Rank NeededRank(k, j) in suit k - 1, so no card is used twice.
      c.foundation(k).push_back(cards::CardCode(cards::Suit(k - 1), NeededRank(k, j)));
    }
  }
  return c;
}

// How the shared fixture and RenderedScreen play and draw a Calculation table.
inline testing::GamePlay<CalculationGame> PlayOf(const Calculation&) {
  return {ShowCalculationTable, RunCalculation};
}

struct CalculationFixture : testing::GameFixture<Calculation> {
  kit::GameMouseBinding mouse{ctx, kGameNumber,
                              [this](std::string& key) { CalculationMouse(game, key); }};
};

// Every one of the 52 cards exactly once, counted over all piles.
inline std::string CardsOnceEach(const Calculation& c) {
  testing::CardCount count;
  count.Add(c.stock.cards());
  for (const Foundation& f : c.foundations) count.Add(f.cards());
  for (const DiscardPile& p : c.piles) count.Add(p.cards());
  return count.EachOnce();
}

// Each foundation holds the ranks of its row of the needed-rank table, in order.
inline std::string FoundationsFollowTheirRows(const Calculation& c) {
  for (int k = 1; k <= kFoundations; ++k)
    for (int j = 0; j < c.foundation(k).size(); ++j)
      if (cards::Rank(c.foundation(k)[j]) != NeededRank(k, j + 1))
        return "foundation " + std::to_string(k) + ", card " + std::to_string(j + 1);
  return "";
}

}  // namespace korvane::games::calculation
