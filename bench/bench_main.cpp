// The benchmarks' main: Google Benchmark's own, ending with status 1 when a soak broke one of
// its invariants (a benchmark that reports an error still ends the run with status 0).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "soak.h"

namespace korvane::bench {
namespace {
bool g_failed = false;
}

void SoakFailed(benchmark::State& state, const std::string& why) {
  g_failed = true;
  std::fprintf(stderr, "soak failed: %s\n", why.c_str());
  state.SkipWithError(why.c_str());
}

bool AnySoakFailed() { return g_failed; }

}  // namespace korvane::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return korvane::bench::AnySoakFailed() ? 1 : 0;
}
