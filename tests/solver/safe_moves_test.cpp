// The safe moves change no answer: the search with them and the plain search (every move a
// branch) agree, won and lost, on hundreds of tables per game (the benchmark compares
// thousands); a table either search runs out of budget on has nothing to compare.
#include <gtest/gtest.h>

#include "solver/calculation/calculation_model.h"
#include "solver/castle/castle_model.h"
#include "solver/klondike/klondike_model.h"
#include "solver/nestor/nestor_model.h"
#include "solver/search/search.h"
#include "solver/expect_agreement.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse/storehouse_model.h"

namespace korvane::solver {
namespace {

// Small enough for the sanitizers; the benchmark compares thousands.
constexpr int kTables = 250;
constexpr uint64_t kBudget = 2000;

template <typename Model, typename Deal>
Agreement Compare(Deal deal_of_seed, int tables) {
  Search<Model> with_safe(SearchLimits{kBudget, 4000, true});
  Search<Model> plain(SearchLimits{kBudget, 4000, false});
  return CompareNearAWin(with_safe, plain, deal_of_seed, NearAWin{tables, 3000, 999, 12});
}

void Expect(const Agreement& a, const char* game) { ExpectAgreement(a, game, kTables); }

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
