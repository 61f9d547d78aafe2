// The model makes no reversal of its own and folds each pile's two orders into one hash: every
// table the rules reach with one move, after turning any of the piles over first, must still
// be a table the model's moves reach (the same hash). Checked on random games of many deals.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "solver/calculation/calculation_model.h"
#include "solver/seeded_deal.h"

namespace korvane::solver {
namespace {

using namespace games::calculation;

std::set<uint64_t> RulesReach(const Calculation& table) {
  std::set<uint64_t> reached;
  for (int turned = 0; turned < (1 << kPiles); ++turned) {
    Calculation start = table;
    for (int p = 1; p <= kPiles; ++p)
      if (turned >> (p - 1) & 1) {
        EXPECT_TRUE(Apply(start, Reverse(p)));
      }
    for (const Move& m : LegalMoves(start)) {
      if (m.kind == MoveKind::kReverse) continue;  // the turns were made above
      Calculation next = start;
      EXPECT_TRUE(Apply(next, m));
      reached.insert(CalculationModel::Hash(next));
    }
  }
  return reached;
}

std::set<uint64_t> ModelReach(const Calculation& table) {
  std::set<uint64_t> reached;
  for (const CalculationModel::Move& m : CalculationModel::LegalMoves(table)) {
    Calculation next = table;
    EXPECT_TRUE(CalculationModel::Apply(next, m));
    reached.insert(CalculationModel::Hash(next));
  }
  return reached;
}

TEST(CalculationModelMoves, ReachEveryTableTheRulesReachAfterAnyReversals) {
  std::mt19937 random(23);
  int tables = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    Calculation table = SeededCalculation(seed);
    for (int step = 0; step < 100; ++step, ++tables) {
      ASSERT_EQ(ModelReach(table), RulesReach(table)) << "seed " << seed << ", move " << step;
      const auto moves = CalculationModel::LegalMoves(table);
      if (moves.size() == 0) break;
      ASSERT_TRUE(CalculationModel::Apply(table, moves[int(random() % moves.size())]));
    }
  }
  EXPECT_GT(tables, 10000);
}

}  // namespace
}  // namespace korvane::solver
