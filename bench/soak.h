// Soaks: long random runs that check invariants all the way, measured as benchmarks. A broken
// invariant is reported as the benchmark's error and makes the whole run end with status 1, so
// that a short soak can stand as a test.
#pragma once
#include <benchmark/benchmark.h>

#include <string>

namespace korvane::bench {

// Marks the run as failed and the benchmark as stopped with the reason.
void SoakFailed(benchmark::State& state, const std::string& why);
bool AnySoakFailed();

}  // namespace korvane::bench
