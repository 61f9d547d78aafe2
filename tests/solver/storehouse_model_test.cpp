// Storehouse as the search plays it: the hash that merges tables with their piles traded, and
// the test for tables with a card that can never reach its base.
#include "solver/storehouse_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cards/card.h"
#include "solver/seeded_deal.h"

namespace korvane::solver {
namespace {

using games::storehouse::Storehouse;
using enum cards::Suit;
constexpr auto C = cards::CardCode;

TEST(StorehouseSearchHash, PilesTradedHashAlike) {
  StorehouseModel::State state = SeededStorehouse(3);
  StorehouseModel::State traded = state;
  std::swap(traded.table.piles[0], traded.table.piles[3]);
  std::swap(traded.table.piles[1], traded.table.piles[2]);
  EXPECT_EQ(StorehouseModel::Hash(traded), StorehouseModel::Hash(state));
}

TEST(StorehouseSearchHash, TellsApartWhatTheRulesTellApart) {
  const StorehouseModel::State state = SeededStorehouse(3);
  StorehouseModel::State turned = state;  // one card from the stock to the discard pile
  turned.table.discard.push_back(turned.table.stock.back());
  turned.table.stock.pop_back();
  StorehouseModel::State redealt = state;
  redealt.table.redeals_left = 1;
  StorehouseModel::State onto_pile = state;  // the storehouse's card onto a pile
  onto_pile.table.pile(2).push_back(onto_pile.table.storehouse.back());
  onto_pile.table.storehouse.pop_back();
  const uint64_t hash = StorehouseModel::Hash(state);
  EXPECT_NE(StorehouseModel::Hash(turned), hash);
  EXPECT_NE(StorehouseModel::Hash(redealt), hash);
  EXPECT_NE(StorehouseModel::Hash(onto_pile), hash);
}

// Clubs and hearts on their bases up to the four, diamonds and spades complete; the other
// clubs and hearts in the stock but for the piles' cards.
Storehouse ClubsAndHeartsFromTheFive(std::vector<int> pile_a, std::vector<int> pile_b) {
  Storehouse s;
  for (cards::Suit suit : {kClubs, kDiamonds, kHearts, kSpades}) {
    const int to = suit == kClubs || suit == kHearts ? 4 : 14;
    for (int r = 2; r <= to; ++r) s.base(suit + 1).push_back(C(suit, r == 14 ? 1 : r));
  }
  for (int card : pile_a) s.pile(1).push_back(card);
  for (int card : pile_b) s.pile(2).push_back(card);
  for (cards::Suit suit : {kClubs, kHearts})
    for (int r : {5, 6, 7, 8, 9, 10, 11, 12, 13, 1}) {
      const int card = C(suit, r);
      bool dealt = false;
      for (int p : {1, 2})
        for (int c : s.pile(p)) dealt = dealt || c == card;
      if (!dealt) s.stock.push_back(card);
    }
  return s;
}

struct HopelessCase {
  std::string name;
  Storehouse table;
  bool hopeless;
};

TEST(StorehouseHopeless, APileCardThatCanNeverMove) {
  const int c5 = C(kClubs, 5), c9 = C(kClubs, 9), c10 = C(kClubs, 10);
  const int h5 = C(kHearts, 5), h9 = C(kHearts, 9), h10 = C(kHearts, 10);
  const std::vector<HopelessCase> cases = {
      // The club ace's base wants the five under it, and the ace builds onto nothing.
      {"an ace on a card of its suit", ClubsAndHeartsFromTheFive({c5, C(kClubs, 1)}, {}), true},
      {"an ace under a card of its suit", ClubsAndHeartsFromTheFive({C(kClubs, 1), c5}, {}), false},
      // The nine of clubs wants the five under it for its base and the ten under it to build on.
      {"a card on the card it builds onto and an earlier one",
       ClubsAndHeartsFromTheFive({c10, c5, c9}, {}), true},
      {"the ten elsewhere, on top", ClubsAndHeartsFromTheFive({c5, c9}, {c10}), false},
      // Each nine holds down the five the other's base wants; each builds onto the ten under
      // it. No pile holds an earlier card of a suit under a later one: only the cycle binds.
      {"a cycle of two piles", ClubsAndHeartsFromTheFive({h10, c5, h9}, {c10, h5, c9}), true},
      {"the cycle broken: the five of hearts on top",
       ClubsAndHeartsFromTheFive({h10, c5, h9}, {c10, c9, h5}), false},
      {"the deal of seed 1", SeededStorehouse(1).table, false},
  };
  for (const HopelessCase& c : cases)
    EXPECT_EQ(StorehouseModel::Hopeless({c.table, platform::Generator(1)}), c.hopeless) << c.name;
}

}  // namespace
}  // namespace korvane::solver
