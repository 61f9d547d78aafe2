// The solver deals without the play loops: its deal of a seed must be the table a run with
// that seed starts its first game on, and for Storehouse the generator as that start left it.
#include "solver/seeded_deal.h"

#include <gtest/gtest.h>

#include "games/calculation/calculation.h"
#include "games/castle/castle.h"
#include "games/klondike/klondike.h"
#include "games/nestor/nestor.h"
#include "games/storehouse/storehouse.h"
#include "support/test_pc.h"

namespace korvane::solver {
namespace {

constexpr uint64_t kSeeds[] = {0, 1, 2, 7, 42, 1234, 99999};

// The game's first table after its play loop's start on a fresh PC of the seed, sound off.
template <typename Game, typename Start>
auto StartedTable(testing::TestPc& machine, Start start) {
  machine.ctx->sound_on = 0;
  int score = 0;
  Game game(*machine.ctx, score);
  start(game);
  return game.table;
}

TEST(SeededDeal, IsTheTableThePlayLoopStartsOnForEverySeedAndGame) {
  for (const uint64_t seed : kSeeds) {
    SCOPED_TRACE(seed);
    {
      testing::TestPc machine({.seed = seed});
      EXPECT_TRUE(StartedTable<games::klondike::KlondikeGame>(
                      machine, games::klondike::StartKlondike) == SeededKlondike(seed));
    }
    {
      testing::TestPc machine({.seed = seed});
      EXPECT_TRUE(StartedTable<games::castle::CastleGame>(machine, games::castle::StartCastle) ==
                  SeededCastle(seed));
    }
    {
      testing::TestPc machine({.seed = seed});
      EXPECT_TRUE(StartedTable<games::calculation::CalculationGame>(
                      machine, games::calculation::StartCalculation) == SeededCalculation(seed));
    }
    {
      testing::TestPc machine({.seed = seed});
      EXPECT_TRUE(StartedTable<games::nestor::NestorGame>(machine, games::nestor::StartNestor) ==
                  SeededNestor(seed));
    }
    {
      testing::TestPc machine({.seed = seed});
      StorehouseModel::State seeded = SeededStorehouse(seed);
      EXPECT_TRUE(StartedTable<games::storehouse::StorehouseGame>(
                      machine, games::storehouse::StartStorehouse) == seeded.table);
      // The redeals to come draw the same numbers.
      for (int i = 0; i < 5; ++i) EXPECT_EQ(machine.pc->rng.Rnd(), seeded.rng.Rnd());
    }
  }
}

}  // namespace
}  // namespace korvane::solver
