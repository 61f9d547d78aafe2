// The search's cut-offs change no answer: a model's Hopeless test never cuts off a table on
// the way to a win found without it, and the search with it agrees with the search without
// it; the memory of lost tables kept from one pass to the next agrees with a single full
// search. Small counts and budgets for the sanitizers; the benchmark compares thousands.
#include <gtest/gtest.h>

#include "solver/calculation/calculation_model.h"
#include "solver/castle/castle_model.h"
#include "solver/klondike/klondike_model.h"
#include "solver/nestor/nestor_model.h"
#include "solver/search/search.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse/storehouse_model.h"
#include "solver/search_agreement.h"

namespace korvane::solver {
namespace {

// Deals both searches answered, by the first one's answer, and how many the second disagreed on.
struct Tally {
  int won = 0, lost = 0, disagreed = 0;
  void Add(Outcome first, Outcome second) {
    if (first == Outcome::kUnknown || second == Outcome::kUnknown) return;
    won += first == Outcome::kWinnable;
    lost += first == Outcome::kNotWinnable;
    disagreed += first != second;
  }
};

// No disagreement, and at least so many deals of each answer compared.
void ExpectAgreed(const Tally& t, int won, int lost, const char* game) {
  EXPECT_EQ(t.disagreed, 0) << game;
  EXPECT_GE(t.won, won) << game;
  EXPECT_GE(t.lost, lost) << game;
}

// Deals won without the test: no table along the winning line may be called hopeless. Deals
// both searches answer: the same answer.
void ExpectNoWinCut(const HopelessAgreement& h, int won, int lost, const char* game) {
  EXPECT_EQ(h.cut_on_a_win, 0) << game << ": the first on seed " << h.first_cut_seed;
  ExpectAgreed(Tally{h.won, h.lost, h.disagreed}, won, lost, game);
}

TEST(HopelessCutsOffNoWin, Klondike) {
  ExpectNoWinCut(CompareHopeless<KlondikeModel>(SeededKlondike, 120, 4000), 4, 8, "Klondike");
}

TEST(HopelessCutsOffNoWin, Nestor) {
  // Without the test the lost deals run out of budget: the wins are what is compared.
  ExpectNoWinCut(CompareHopeless<NestorModel>(SeededNestor, 150, 4000), 10, 0, "Nestor");
}

TEST(HopelessCutsOffNoWin, Storehouse) {
  // The test holds the game with the stock open and the sweep; without it few lost deals are
  // settled within the budget.
  ExpectNoWinCut(CompareHopeless<StorehouseModel>(SeededStorehouse, 80, 2000), 15, 1,
                 "Storehouse");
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
    tally.Add(without.Run(deal).outcome, with.Run(deal).outcome);
  }
  return tally;
}

TEST(LostTablesKeptAcrossPassesChangeNoAnswer, EveryGame) {
  ExpectAgreed(CompareLostMemory<KlondikeModel>(SeededKlondike, 60, 4000), 1, 1, "Klondike");
  ExpectAgreed(CompareLostMemory<CastleModel>(SeededCastle, 60, 5000), 1, 0, "Castle");
  ExpectAgreed(CompareLostMemory<CalculationModel>(SeededCalculation, 60, 5000), 1, 0,
               "Calculation");
  ExpectAgreed(CompareLostMemory<NestorModel>(SeededNestor, 100, 5000), 1, 1, "Nestor");
  ExpectAgreed(CompareLostMemory<StorehouseModel>(SeededStorehouse, 60, 5000), 1, 1,
               "Storehouse");
}

}  // namespace
}  // namespace korvane::solver
