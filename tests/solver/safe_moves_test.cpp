// The safe moves change no answer: the search with them and the plain search (every move a
// branch) agree, won and lost, on hundreds of tables per game (the benchmark compares
// thousands); a table either search runs out of budget on has nothing to compare.
#include <gtest/gtest.h>

#include <random>

#include "solver/calculation_model.h"
#include "solver/castle_model.h"
#include "solver/klondike_model.h"
#include "solver/nestor_model.h"
#include "solver/search.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse_model.h"

namespace korvane::solver {
namespace {

// Small enough for the sanitizers; the benchmark compares thousands.
constexpr int kTables = 250;
constexpr uint64_t kBudget = 2000;

struct Agreement {
  int compared = 0;     // tables both searches answered
  int disagreed = 0;
  int won = 0;
};

// Tables on the way to a win and just off it: a deal the search wins, played along its
// winning line to a random point, then a few random legal moves (which may lose it).
template <typename Model, typename Deal>
Agreement Compare(Deal deal_of_seed, int tables) {
  Search<Model> with_safe(SearchLimits{kBudget, 4000, true});
  Search<Model> plain(SearchLimits{kBudget, 4000, false});
  Search<Model> finder(SearchLimits{3000});
  std::mt19937 random(12);
  Agreement a;
  for (uint64_t seed = 1; a.compared < tables && seed < 1000; ++seed) {
    const typename Model::State deal = deal_of_seed(seed);
    const auto found = finder.Run(deal);
    if (found.outcome != Outcome::kWinnable) continue;
    for (int k = 0; k < 10; ++k) {
      typename Model::State table = deal;
      const std::size_t along = random() % (found.line.size() + 1);
      for (std::size_t i = 0; i < along; ++i) Model::Apply(table, found.line[i]);
      for (int off = int(random() % 4); off > 0; --off) {
        const auto legal = Model::LegalMoves(table);
        if (legal.empty()) break;
        typename Model::State next = table;
        if (Model::Apply(next, legal[int(random() % unsigned(legal.size()))])) table = next;
      }
      const Outcome safe = with_safe.Run(table).outcome;
      const Outcome all = plain.Run(table).outcome;
      if (safe == Outcome::kUnknown || all == Outcome::kUnknown) continue;
      ++a.compared;
      a.won += safe == Outcome::kWinnable;
      if (safe != all) ++a.disagreed;
    }
  }
  return a;
}

// Each game's share of tables both searches answer, won and lost among them, so the check
// compares answers of both kinds.
void Expect(const Agreement& a, const char* game) {
  EXPECT_EQ(a.disagreed, 0) << game;
  EXPECT_GE(a.compared, kTables) << game;
  EXPECT_GT(a.won, 0) << game;
  EXPECT_LT(a.won, a.compared) << game;
}

TEST(SafeMovesAgreeWithThePlainSearch, Klondike) {
  Expect(Compare<KlondikeModel>(SeededKlondike, kTables), "Klondike");
}
TEST(SafeMovesAgreeWithThePlainSearch, Castle) {
  Expect(Compare<CastleModel>(SeededCastle, kTables), "Castle");
}
TEST(SafeMovesAgreeWithThePlainSearch, Calculation) {
  Expect(Compare<CalculationModel>(SeededCalculation, kTables), "Calculation");
}
TEST(SafeMovesAgreeWithThePlainSearch, Nestor) {
  Expect(Compare<NestorModel>(SeededNestor, kTables), "Nestor");
}
TEST(SafeMovesAgreeWithThePlainSearch, Storehouse) {
  Expect(Compare<StorehouseModel>(SeededStorehouse, kTables), "Storehouse");
}

}  // namespace
}  // namespace korvane::solver
