// A Nestor game on a test PC with the tone recorder attached, and hand-built positions.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card.h"
#include "games/nestor/nestor.h"
#include "support/game_fixture.h"
#include "support/test_pc.h"

namespace korvane::games::nestor {

// The tone of a pair refused, and its letter beside K and M in the tables of tones.
inline constexpr int kNoPairHz = testing::kLowBHz, B = kNoPairHz;

inline int C(cards::Suit suit, int rank) { return cards::CardCode(suit, rank); }

inline void SetColumn(Nestor& n, int c, std::vector<int> cards_bottom_first) {
  n.column(c).clear();
  for (int card : cards_bottom_first) n.column(c).push_back(card);
}

// A position part way through a game, its 52 cards all accounted for: the three of clubs on
// column B with the three of hearts as reserve card Y, column D empty, column G a single card,
// reserve card Z removed, and 24 cards removed before.
inline Nestor SampleTable() {
  Nestor n;
  SetColumn(n, 1, {C(kSpades, 9), C(kHearts, 12), C(kClubs, 5)});
  SetColumn(n, 2, {C(kDiamonds, 8), C(kClubs, 10), C(kSpades, 4), C(kHearts, 1), C(kClubs, 3)});
  SetColumn(n, 3, {C(kHearts, 7), C(kSpades, 13), C(kDiamonds, 2), C(kSpades, 6), C(kClubs, 9),
                   C(kHearts, 4), C(kDiamonds, 5)});
  SetColumn(n, 5, {C(kClubs, 13), C(kDiamonds, 6), C(kSpades, 10), C(kHearts, 9)});
  SetColumn(n, 6, {C(kDiamonds, 11), C(kHearts, 2), C(kClubs, 8), C(kDiamonds, 12), C(kSpades, 1),
                   C(kHearts, 11)});
  SetColumn(n, 7, {C(kSpades, 7)});
  n.reserve(1).push_back(C(kDiamonds, 9));
  n.reserve(2).push_back(C(kHearts, 3));
  return n;
}

// How the shared fixture and RenderedScreen play and draw a Nestor table.
inline testing::GamePlay<NestorGame> PlayOf(const Nestor&) {
  return {ShowNestorTable, RunNestor};
}

struct NestorFixture : testing::GameFixture<Nestor> {
  using GameFixture::GameFixture;

  void SetUp() override {
    GameFixture::SetUp();
    input::RegisterGameMouse(ctx, kGameNumber, [this](std::string& key) { NestorMouse(game, key); });
  }
};

// Whether each of the 52 cards is on the table at most once.
inline std::string CardsAtMostOnce(const Nestor& n) {
  testing::CardCount count;
  for (const auto& column : n.columns) count.Add(column);
  for (const auto& reserve : n.reserves) count.Add(reserve);
  return count.NoneTwice();
}

// No card of a column lies directly on a card of its own rank.
inline std::string NoCardOnItsOwnRank(const Nestor& n) {
  for (int c = 1; c <= kColumns; ++c) {
    const Column& column = n.column(c);
    for (int i = 1; i < column.size(); ++i)
      if (cards::Rank(column[i]) == cards::Rank(column[i - 1]))
        return "column " + std::to_string(c) + " card " + std::to_string(i + 1);
  }
  return "";
}

}  // namespace korvane::games::nestor
