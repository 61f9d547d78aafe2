// The search's cut-offs change no answer: a model's Hopeless test never cuts off a table on
// the way to a win found without it, and the search with it agrees with the search without
// it; the memory of lost tables kept from one pass to the next agrees with a single full
// search. Small counts and budgets for the sanitizers; the benchmark compares thousands.
#include <gtest/gtest.h>

#include "solver/calculation_model.h"
#include "solver/castle_model.h"
#include "solver/klondike_model.h"
#include "solver/nestor_model.h"
#include "solver/search.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse_model.h"
#include "support/without_hopeless.h"

namespace korvane::solver {
namespace {

struct Tally {
  int won = 0, lost = 0, disagreed = 0;
};

// Deals won without the test: no table along the winning line may be called hopeless. Deals
// both searches answer: the same answer.
template <typename Model, typename Deal>
Tally CompareHopeless(Deal deal_of_seed, uint64_t deals, uint64_t budget) {
  Search<testing::WithoutHopeless<Model>> without(SearchLimits{budget});
  Search<Model> with(SearchLimits{budget});
  Tally tally;
  for (uint64_t seed = 1; seed <= deals; ++seed) {
    const typename Model::State deal = deal_of_seed(seed);
    const auto plain = without.Run(deal);
    if (plain.outcome == Outcome::kWinnable) {
      ++tally.won;
      typename Model::State table = deal;
      for (std::size_t i = 0; i <= plain.line.size(); ++i) {
        EXPECT_FALSE(Model::Hopeless(table)) << "seed " << seed << " after " << i << " moves";
        if (i < plain.line.size()) Model::Apply(table, plain.line[i]);
      }
    }
    const Outcome cut = with.Run(deal).outcome;
    if (plain.outcome == Outcome::kUnknown || cut == Outcome::kUnknown) continue;
    tally.lost += plain.outcome == Outcome::kNotWinnable;
    tally.disagreed += cut != plain.outcome;
  }
  return tally;
}

TEST(HopelessCutsOffNoWin, Klondike) {
  const Tally t = CompareHopeless<KlondikeModel>(SeededKlondike, 120, 4000);
  EXPECT_EQ(t.disagreed, 0);
  EXPECT_GE(t.won, 4);
  EXPECT_GE(t.lost, 8);
}

TEST(HopelessCutsOffNoWin, Nestor) {
  // Without the test the lost deals run out of budget: the wins are what is compared.
  const Tally t = CompareHopeless<NestorModel>(SeededNestor, 150, 4000);
  EXPECT_EQ(t.disagreed, 0);
  EXPECT_GT(t.won, 10);
}

// The passes that leave the order only a few times hand the tables they proved lost to the
// full search; a single full search, which proves nothing ahead, must give the same answers.
template <typename Model, typename Deal>
Tally CompareLostMemory(Deal deal_of_seed, uint64_t deals, uint64_t budget) {
  SearchLimits passes{budget};
  SearchLimits single = passes;
  single.discrepancy_passes = 0;
  Search<Model> with(passes), without(single);
  Tally tally;
  for (uint64_t seed = 1; seed <= deals; ++seed) {
    const typename Model::State deal = deal_of_seed(seed);
    const Outcome a = with.Run(deal).outcome;
    const Outcome b = without.Run(deal).outcome;
    if (a == Outcome::kUnknown || b == Outcome::kUnknown) continue;
    tally.won += a == Outcome::kWinnable;
    tally.lost += a == Outcome::kNotWinnable;
    tally.disagreed += a != b;
  }
  return tally;
}

TEST(LostTablesKeptAcrossPassesChangeNoAnswer, EveryGame) {
  const Tally k = CompareLostMemory<KlondikeModel>(SeededKlondike, 60, 4000);
  EXPECT_EQ(k.disagreed, 0);
  EXPECT_GT(k.won, 0);
  EXPECT_GT(k.lost, 0);
  EXPECT_EQ(CompareLostMemory<CastleModel>(SeededCastle, 60, 5000).disagreed, 0);
  EXPECT_EQ(CompareLostMemory<CalculationModel>(SeededCalculation, 60, 5000).disagreed, 0);
  const Tally n = CompareLostMemory<NestorModel>(SeededNestor, 100, 5000);
  EXPECT_EQ(n.disagreed, 0);
  EXPECT_GT(n.lost, 0);
  const Tally s = CompareLostMemory<StorehouseModel>(SeededStorehouse, 60, 5000);
  EXPECT_EQ(s.disagreed, 0);
  EXPECT_GT(s.lost, 0);
}

}  // namespace
}  // namespace korvane::solver
