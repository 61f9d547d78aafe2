// A player who asks for a hint before every move and makes it wins: each hint is searched
// afresh from the table the last one left, so a hint that led back to an earlier table, or to
// a lost one, would show here as a deal that never ends or ends short of a win.
#include <gtest/gtest.h>

#include <set>

#include "games/assist/assist_search.h"
#include "pc/clock.h"
#include "solver/calculation/calculation_model.h"
#include "solver/castle/castle_model.h"
#include "solver/klondike/klondike_model.h"
#include "solver/nestor/nestor_model.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse/storehouse_model.h"

namespace korvane::games::assist {
namespace {

template <typename Model>
::testing::AssertionResult HintsWin(typename Model::State state, int max_moves) {
  platform::VirtualClock clock;  // time stands: each hint has its whole node budget
  AssistSearch<Model> search(clock);
  std::set<uint64_t> seen;
  for (int moves = 0; moves < max_moves; ++moves) {
    if (Model::Won(state)) return ::testing::AssertionSuccess() << moves << " hints";
    if (!seen.insert(Model::Hash(state)).second)
      return ::testing::AssertionFailure() << "hint " << moves << " came back to a table";
    const auto result = search.Run(state);
    if (result.outcome != solver::Outcome::kWinnable || result.line.empty())
      return ::testing::AssertionFailure() << "no winning line after " << moves << " hints";
    if (!Model::Apply(state, result.line.front()))
      return ::testing::AssertionFailure() << "hint " << moves << " is not a legal move";
  }
  return ::testing::AssertionFailure() << "not won in " << max_moves << " hints";
}

// The first five seeds of each game whose deal a hint's search wins.
template <typename Model, typename Deal>
void ExpectHintsWinFiveDeals(Deal deal) {
  platform::VirtualClock clock;
  AssistSearch<Model> search(clock);
  int won = 0;
  for (uint64_t seed = 1; seed <= 60 && won < 5; ++seed) {
    if (search.Run(deal(seed)).outcome != solver::Outcome::kWinnable) continue;
    ++won;
    EXPECT_TRUE(HintsWin<Model>(deal(seed), 400)) << "seed " << seed;
  }
  EXPECT_EQ(won, 5);
}

TEST(HintsFollowed, WinEachGamesDeals) {
  ExpectHintsWinFiveDeals<solver::KlondikeModel>(solver::SeededKlondike);
  ExpectHintsWinFiveDeals<solver::CastleModel>(solver::SeededCastle);
  ExpectHintsWinFiveDeals<solver::CalculationModel>(solver::SeededCalculation);
  ExpectHintsWinFiveDeals<solver::NestorModel>(solver::SeededNestor);
  ExpectHintsWinFiveDeals<solver::StorehouseModel>(solver::SeededStorehouse);
}

}  // namespace
}  // namespace korvane::games::assist
