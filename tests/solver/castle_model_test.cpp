// Castle as the search plays it: the hash that merges tables with their piles traded.
#include "solver/castle_model.h"

#include <gtest/gtest.h>

#include <utility>

#include "solver/seeded_deal.h"

namespace korvane::solver {
namespace {

using games::castle::Castle;

// Piles are numbered from 1 but stored from 0, so pile 3 is index 2. The table is taken by value,
// so the caller's stays as it was.
Castle Traded(Castle table, int a, int b) {
  std::swap(table.piles[a - 1], table.piles[b - 1]);
  std::swap(table.reversed[a - 1], table.reversed[b - 1]);
  return table;
}

TEST(CastleSearchHash, PilesTradedWithTheirReversalsHashAlike) {
  Castle table = SeededCastle(7);
  // With pile 3 alone marked here, trading 1 and 3 must carry the mark to index 0.
  table.reversed[2] = true;
  EXPECT_EQ(CastleModel::Hash(Traded(table, 1, 3)), CastleModel::Hash(table));
  EXPECT_EQ(CastleModel::Hash(Traded(Traded(table, 2, 7), 4, 5)), CastleModel::Hash(table));
}

TEST(CastleSearchHash, TellsApartWhatTheRulesTellApart) {
  Castle table = SeededCastle(7);
  table.reversed[2] = true;
  Castle reversal_moved = table;  // pile A's reversal used up instead of pile C's
  // Unlike Traded, this swaps the marks and leaves the cards, so a hash that ignored which pile a
  // mark belongs to would fail.
  std::swap(reversal_moved.reversed[0], reversal_moved.reversed[2]);
  Castle reversed = table;
  reversed.reversed[3] = true;
  Castle played = table;
  ASSERT_TRUE(games::castle::Apply(played, games::castle::Move::Reverse(2)));
  Castle card_moved = table;
  // The card is copied before the pop removes it; both tables hold the same cards, differing only
  // in where one lies.
  card_moved.pile(1).push_back(card_moved.reserve.back());
  card_moved.reserve.pop_back();
  const uint64_t hash = CastleModel::Hash(table);
  EXPECT_NE(CastleModel::Hash(reversal_moved), hash);
  EXPECT_NE(CastleModel::Hash(reversed), hash);
  EXPECT_NE(CastleModel::Hash(played), hash);
  EXPECT_NE(CastleModel::Hash(card_moved), hash);
}

}  // namespace
}  // namespace korvane::solver
