// What a run of deals of one game comes to: the counts, the win rate with its 95 % interval
// (Wilson's, which stays inside 0..1 and is sound at small counts and rates near 0 or 1) and
// the solve times at the 50th and 99th percentile and the slowest.
#pragma once
#include <cstdint>
#include <vector>

#include "solver/game_solver.h"

namespace korvane::solver {

struct Interval {
  double low = 0, high = 0;
};
// The 95 % score interval of a proportion of `hits` in `trials`.
Interval WilsonInterval(uint64_t hits, uint64_t trials);

// The nearest-rank percentile (0 < p <= 1) of values, which it sorts; 0 for none.
double Percentile(std::vector<double>& values, double p);

struct WinRateSummary {
  uint64_t deals = 0, won = 0, not_winnable = 0, unknown = 0, nodes = 0;
  double rate = 0;
  Interval interval;
  double p50_seconds = 0, p99_seconds = 0, max_seconds = 0;
};
WinRateSummary Summarize(const std::vector<SeedAnswer>& answers);

}  // namespace korvane::solver
