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

// A fresh PC of the seed starts the game on the solver's table.
template <typename Game, typename Start, typename Table>
void ExpectStartsOn(uint64_t seed, Start start, const Table& seeded) {
  testing::TestPc machine({.seed = seed});
  EXPECT_TRUE(StartedTable<Game>(machine, start) == seeded);
}

TEST(SeededDeal, IsTheTableThePlayLoopStartsOnForEverySeedAndGame) {
  for (const uint64_t seed : kSeeds) {
    SCOPED_TRACE(seed);
    ExpectStartsOn<games::klondike::KlondikeGame>(seed, games::klondike::StartKlondike,
                                                   SeededKlondike(seed));
    ExpectStartsOn<games::castle::CastleGame>(seed, games::castle::StartCastle,
                                               SeededCastle(seed));
    ExpectStartsOn<games::calculation::CalculationGame>(
        seed, games::calculation::StartCalculation, SeededCalculation(seed));
    ExpectStartsOn<games::nestor::NestorGame>(seed, games::nestor::StartNestor,
                                               SeededNestor(seed));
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
