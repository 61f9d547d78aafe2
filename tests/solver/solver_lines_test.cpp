// The lines the solver returns, checked against the rules and against the games themselves:
// every move legal in the rules model, the last one winning, and the keys typed into the real
// play loop winning the game.
#include <gtest/gtest.h>

#include <string>

#include "games/calculation/calculation.h"
#include "games/castle/castle.h"
#include "games/catalog/game_catalog.h"
#include "games/klondike/klondike.h"
#include "games/nestor/nestor.h"
#include "games/storehouse/storehouse.h"
#include "solver/calculation/calculation_model.h"
#include "solver/castle/castle_model.h"
#include "solver/game_solver.h"
#include "solver/klondike/klondike_model.h"
#include "solver/nestor/nestor_model.h"
#include "solver/search/search.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse/storehouse_model.h"
#include "support/test_pc.h"

namespace korvane::solver {
namespace {

constexpr uint64_t kBudget = 1500;  // small: the deals it answers are enough, and quick
constexpr uint64_t kDeals = 200;

// Replays a winning line on the deal: each move must be one the rules list as legal and the
// table must be won after the last. Returns how many of the deals it checked were won.
template <typename Model, typename Deal>
int CheckWinningLines(Deal deal_of_seed) {
  Search<Model> search(SearchLimits{kBudget});
  int won = 0;
  for (uint64_t seed = 1; seed <= kDeals; ++seed) {
    const typename Model::State deal = deal_of_seed(seed);
    const auto result = search.Run(deal);
    if (result.outcome != Outcome::kWinnable) continue;
    ++won;
    typename Model::State table = deal;
    for (std::size_t i = 0; i < result.line.size(); ++i) {
      // The search's own moves fold stock turns in; each still applies through the rules.
      bool listed = false;
      for (const auto& legal : Model::LegalMoves(table))
        listed = listed || legal == result.line[i];
      EXPECT_TRUE(listed) << "seed " << seed << ", move " << i << " is not among the legal moves";
      EXPECT_TRUE(Model::Apply(table, result.line[i])) << "seed " << seed << ", move " << i;
    }
    EXPECT_TRUE(Model::Won(table)) << "seed " << seed;
  }
  return won;
}

TEST(SolverLines, EveryMoveLegalAndTheLastWins) {
  EXPECT_GT(CheckWinningLines<KlondikeModel>(SeededKlondike), 0);
  EXPECT_GT(CheckWinningLines<CastleModel>(SeededCastle), 0);
  EXPECT_GT(CheckWinningLines<CalculationModel>(SeededCalculation), 0);
  EXPECT_GT(CheckWinningLines<NestorModel>(SeededNestor), 0);
  EXPECT_GT(CheckWinningLines<StorehouseModel>(SeededStorehouse), 0);
}

// The keys of a winning line typed into the game itself, started the way Play Game starts it
// with the same seed: the game must end won.
int PlayedScore(int game, uint64_t seed, const std::string& keys) {
  testing::TestPc t(testing::TestPcOptions{.seed = seed});
  cards::CardContext& ctx = *t.ctx;
  ctx.sound_on = 0;
  for (char key : TypedBytes(keys)) t.console.QueueKey(std::string(1, key));
  int score = -1;
  try {
    switch (game) {
      case 1: games::klondike::PlayKlondike(ctx, score); break;
      case 2: games::castle::PlayCastle(ctx, score); break;
      case 3: games::calculation::PlayCalculation(ctx, score); break;
      case 4: games::nestor::PlayNestor(ctx, score); break;
      case 5: games::storehouse::PlayStorehouse(ctx, score); break;
    }
  } catch (const platform::ScriptExhausted&) {
    // The keys ran out before the game ended: the score says how far they got.
  }
  return score;
}

TEST(SolverLines, TheKeysWinTheRealGame) {
  SeedSolver solver(SearchLimits{20000});
  for (int game = 1; game <= games::kGameCount; ++game) {
    int played = 0;
    for (uint64_t seed = 1; seed <= 60 && played < 3; ++seed) {
      const SeedAnswer answer = solver.Solve(game, seed);
      if (answer.outcome != Outcome::kWinnable) continue;
      ++played;
      EXPECT_EQ(PlayedScore(game, seed, answer.keys), 52)
          << games::GameOf(game).name << " seed " << seed << " keys " << answer.keys;
    }
    EXPECT_EQ(played, 3) << games::GameOf(game).name << ": too few winnable deals among the seeds tried";
  }
}

}  // namespace
}  // namespace korvane::solver
