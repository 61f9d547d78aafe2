// Castle's and Storehouse's reductions (the hash with the piles as a multiset, the moves onto
// a second empty pile never tried, Castle's reversals made only with a play on their pile,
// Storehouse's hopeless test) against the plain search on hundreds of tables per game, few
// enough for the sanitizers (the benchmark compares thousands).
#include <gtest/gtest.h>

#include "solver/expect_agreement.h"
#include "solver/seeded_deal.h"

namespace korvane::solver {
namespace {

constexpr int kTables = 200;
constexpr uint64_t kBudget = 2000;

void Expect(const Agreement& a, const char* game) { ExpectAgreement(a, game, kTables); }

TEST(ReductionsAgreeWithThePlainSearch, Castle) {
  Expect(ReductionsAgainstPlain<CastleModel, CastlePlainModel>(SeededCastle, kTables, kBudget),
         "Castle");
}

TEST(ReductionsAgreeWithThePlainSearch, Storehouse) {
  Expect(ReductionsAgainstPlain<StorehouseModel, StorehousePlainModel>(SeededStorehouse, kTables,
                                                                       kBudget),
         "Storehouse");
}

}  // namespace
}  // namespace korvane::solver
