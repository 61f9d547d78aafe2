/*
 * Checks how Randomize and Rnd work together: without a fixed seed a repeated clock value still
 * starts a new run, with one the clock has no say, and draws lie in [0, 1).
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "pc/clock.h"

namespace korvane::platform {
namespace {

std::vector<double> Draws(Generator& g, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(g.Rnd());
  return out;
}

TEST(Generator, ReseedingFromAStillClockNeverReplays) {
  Generator g;
  std::set<std::vector<double>> seen;
  for (int i = 0; i < 50; ++i) {
    g.Randomize(1234.5);
    EXPECT_TRUE(seen.insert(Draws(g, 4)).second) << "reseed " << i;
  }
}

TEST(Generator, AFixedSeedGivesTheSameRunEveryTime) {
  Generator a(42), b(42), c(43);
  std::vector<std::vector<double>> ra, rb, rc;
  for (int i = 0; i < 3; ++i) {
    a.Randomize(100.0 + i);  // the clock is ignored with a fixed seed
    b.Randomize(999.0 * i);
    // c gets the same clock values as a, so only the seed can make their runs differ.
    c.Randomize(100.0 + i);
    ra.push_back(Draws(a, 5));
    rb.push_back(Draws(b, 5));
    rc.push_back(Draws(c, 5));
  }
  EXPECT_EQ(ra, rb);
  EXPECT_NE(ra, rc);
  EXPECT_NE(ra[0], ra[1]);
}

TEST(Generator, DrawsStayInTheUnitInterval) {
  Generator g(7);
  double low = 1, high = 0;
  for (int i = 0; i < 100000; ++i) {
    const double r = g.Rnd();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    low = std::min(low, r), high = std::max(high, r);
  }
  // Of 100000 evenly spread draws about 100 fall below 0.001, so a range cut short at either end
  // shows up.
  EXPECT_LT(low, 0.001);
  EXPECT_GT(high, 0.999);
}

}  // namespace
}  // namespace korvane::platform
