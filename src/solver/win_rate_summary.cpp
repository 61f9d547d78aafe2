/*
 * Summarize makes one pass over the answers for the counts and times, then derives the rate, its
 * interval and the percentiles. Percentile sorts the shared times in place, and the slowest time
 * is read from that order afterwards. With no deals the rate is 0 and the interval the whole of 0
 * to 1.
 */
#include "solver/win_rate_summary.h"

#include <algorithm>
#include <cmath>

namespace korvane::solver {

Interval WilsonInterval(uint64_t hits, uint64_t trials) {
  if (trials == 0) return Interval{0, 1};
  constexpr double z = 1.959963984540054;
  const double n = double(trials);
  const double p = double(hits) / n;
  const double denominator = 1 + z * z / n;
  const double centre = (p + z * z / (2 * n)) / denominator;
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denominator;
  // For 0 hits in 10 trials centre and half are both about 0.139, giving 0 to 0.277; the clamps
  // absorb rounding past either end.
  return Interval{std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double Percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Ranks count from 1: of 10 values, p = 0.99 gives ceil(9.9) = 10, the last, and p = 0.50 the
  // fifth.
  const auto rank = std::size_t(std::ceil(p * double(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

WinRateSummary Summarize(const std::vector<SeedAnswer>& answers) {
  WinRateSummary s;
  std::vector<double> times;
  for (const SeedAnswer& a : answers) {
    ++s.deals;
    s.nodes += a.nodes;
    switch (a.outcome) {
      case Outcome::kWinnable: ++s.won; break;
      case Outcome::kNotWinnable: ++s.not_winnable; break;
      case Outcome::kUnknown: ++s.unknown; break;
    }
    times.push_back(a.seconds);
  }
  // Unknown deals stay in the divisor, so they lower the rate just as lost ones do.
  s.rate = s.deals ? double(s.won) / double(s.deals) : 0;
  s.interval = WilsonInterval(s.won, s.deals);
  s.p50_seconds = Percentile(times, 0.50);
  s.p99_seconds = Percentile(times, 0.99);
  s.max_seconds = times.empty() ? 0 : times.back();
  return s;
}

}  // namespace korvane::solver
