// Storehouse as the search plays it: the hash that merges tables with their piles traded, and
// the test for tables that cannot be won: a card that can never reach its base, or the game
// with the stock open lost.
#include "solver/storehouse/storehouse_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cards/card.h"
#include "solver/search/search.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse/storehouse_open_stock.h"
#include "solver/storehouse/storehouse_reductions.h"
#include "support/without_hopeless.h"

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

// Clubs and hearts on their bases up to the four, diamonds and spades complete. The storehouse
// holds (bottom first) 10c 10h 5c 5h 9h 9c, pile C 8h 7h 6h, pile D Ac Kc Qc Jc Ah Kh Qh Jh.
// With pile B empty and 8c 7c 6c in the stock (6c on top), it is won: 9c and 9h onto the two
// empty piles, the fives, 6c 7c 8c from the stock and everything after them to the bases.
// With 8c 7c 6c in pile B instead, the one empty pile takes 9c, and then nothing moves: 9h
// fits neither its base (the five is under it) nor a pile (10h is under it too), and the card
// on every pile's top wants a card that is under something. Lost, though each card on its
// own could reach its base by a way that needs an empty pile: only a search sees that two
// cards need the one pile at once.
Storehouse OneEmptyPileForTwo(bool second_pile_empty) {
  Storehouse s;
  for (cards::Suit suit : {kClubs, kDiamonds, kHearts, kSpades}) {
    const int to = suit == kClubs || suit == kHearts ? 4 : 14;
    for (int r = 2; r <= to; ++r) s.base(suit + 1).push_back(C(suit, r == 14 ? 1 : r));
  }
  s.storehouse = {C(kClubs, 10), C(kHearts, 10), C(kClubs, 5), C(kHearts, 5), C(kHearts, 9),
                  C(kClubs, 9)};
  s.pile(3) = {C(kHearts, 8), C(kHearts, 7), C(kHearts, 6)};
  s.pile(4) = {C(kClubs, 1),  C(kClubs, 13),  C(kClubs, 12),  C(kClubs, 11),
               C(kHearts, 1), C(kHearts, 13), C(kHearts, 12), C(kHearts, 11)};
  for (int card : {C(kClubs, 8), C(kClubs, 7), C(kClubs, 6)}) {
    if (second_pile_empty) s.stock.push_back(card);
    else s.pile(2).push_back(card);
  }
  return s;
}

TEST(StorehouseHopeless, TwoCardsThatNeedTheOneEmptyPile) {
  const Storehouse lost = OneEmptyPileForTwo(false);
  const Storehouse won = OneEmptyPileForTwo(true);
  EXPECT_FALSE(SomeCardNeverHome(lost)) << "the sweep alone cannot see it";
  EXPECT_EQ(OpenStockOutcome(lost), Outcome::kNotWinnable);
  EXPECT_TRUE(StorehouseModel::Hopeless({lost, platform::Generator(1)}));
  EXPECT_EQ(OpenStockOutcome(won), Outcome::kWinnable);
  EXPECT_FALSE(StorehouseModel::Hopeless({won, platform::Generator(1)}));
  // The real game agrees, searched without the test.
  Search<testing::WithoutHopeless<StorehouseModel>> plain(SearchLimits{100000});
  EXPECT_EQ(plain.Run({lost, platform::Generator(1)}).outcome, Outcome::kNotWinnable);
  EXPECT_EQ(plain.Run({won, platform::Generator(1)}).outcome, Outcome::kWinnable);
}

// The open game plays a heap card from wherever it lies: the six of clubs from under the
// seven and the eight, which stay in the heap; a move of a card that does not fit is refused.
TEST(StorehouseOpenStock, PlaysAHeapCardFromUnderTheOthers) {
  Storehouse s;
  for (cards::Suit suit : {kClubs, kDiamonds, kHearts, kSpades}) {
    const int to = suit == kClubs ? 5 : 14;
    for (int r = 2; r <= to; ++r) s.base(suit + 1).push_back(C(suit, r == 14 ? 1 : r));
  }
  s.storehouse = {C(kClubs, 1), C(kClubs, 13)};
  s.stock = {C(kClubs, 6), C(kClubs, 8), C(kClubs, 7)};
  s.discard = {C(kClubs, 9), C(kClubs, 10), C(kClubs, 11), C(kClubs, 12)};
  StorehouseOpenStockModel::State open = StorehouseOpenStockModel::Of(s);
  EXPECT_TRUE(open.table.discard.empty());
  EXPECT_EQ(open.table.stock.size(), 7);
  const games::storehouse::Move to_base =
      games::storehouse::Move::ToBases(games::storehouse::Source{games::storehouse::Place::kStock});
  StorehouseOpenStockModel::State refused = open;
  EXPECT_FALSE(StorehouseOpenStockModel::Apply(refused, {1, to_base}));  // the eight
  ASSERT_TRUE(StorehouseOpenStockModel::Apply(open, {0, to_base}));
  EXPECT_EQ(open.table.base(1).back(), C(kClubs, 6));
  EXPECT_EQ(open.table.stock.size(), 6);
  for (int card : open.table.stock) EXPECT_NE(card, C(kClubs, 6));
  EXPECT_EQ(OpenStockOutcome(s), Outcome::kWinnable);
}

}  // namespace
}  // namespace korvane::solver
