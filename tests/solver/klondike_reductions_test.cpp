// Klondike's reductions (the stock's turns folded into the play after them, a pile emptied
// only to be filled at once, the two piles' trade never tried, the hash with the piles as a
// multiset, the hopeless test, the safe moves) against the plain search on hundreds of tables,
// few enough for the sanitizers (the benchmark compares thousands).
#include <gtest/gtest.h>

#include "solver/expect_agreement.h"
#include "solver/klondike_plain_model.h"
#include "solver/seeded_deal.h"

namespace korvane::solver {
namespace {

TEST(ReductionsAgreeWithThePlainSearch, Klondike) {
  constexpr int kTables = 200;
  ExpectAgreement(
      ReductionsAgainstPlain<KlondikeModel, KlondikePlainModel>(SeededKlondike, kTables, 3000),
      "Klondike", kTables);
}

}  // namespace
}  // namespace korvane::solver
