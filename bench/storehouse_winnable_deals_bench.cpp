// Storehouse's winnable deals on the PC's own clock, through the game's own DealFor: how many
// shuffles and how long until the solver proves a deal won (each try has the assist's 200 ms;
// the redeals then follow the solver's), over a run of deals from one generator, as Play Game
// makes them one after another.
//
//   cmake --build build --target korvane_bench &&
//     build/bench/korvane_bench --benchmark_filter=StorehouseWinnableDeals
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/context.h"
#include "bench_support.h"
#include "games/storehouse/storehouse_assist.h"
#include "pc/clock.h"
#include "pc/pc.h"
#include "support/scripted_console.h"

namespace {

using namespace korvane;

void BM_StorehouseWinnableDeals(benchmark::State& state) {
  const int deals = int(state.range(0));
  platform::ScriptedConsole console;
  platform::SystemClock clock;
  platform::Pc pc(console, clock, platform::Generator(bench::kSeed),
                  platform::GameDirectory(KORVANE_DATA_DIR,
                                          std::filesystem::temp_directory_path()));  // never written
  app::Context ctx(pc);
  std::vector<double> seconds, tries;
  int at_the_limit = 0;
  for (auto _ : state) {
    for (int d = 0; d < deals; ++d) {
      int score = 0;
      games::storehouse::StorehouseGame g(ctx, score);
      g.assist.options = {.on = true, .winnable_deals = true};
      int shuffles = 0;
      const auto start = bench::Clock::now();
      const auto deal = games::assist::DealFor(g, [&] {
        ++shuffles;
        return games::storehouse::ShuffleAndDeal(cards::ShufflesOf(ctx));
      });
      benchmark::DoNotOptimize(deal);
      seconds.push_back(bench::Seconds(bench::Clock::now() - start));
      tries.push_back(shuffles);
      if (shuffles >= games::assist::kMaxDeals) ++at_the_limit;
    }
  }
  std::sort(seconds.begin(), seconds.end());
  double tries_sum = 0;
  for (double t : tries) tries_sum += t;
  state.counters["deals"] = double(seconds.size());
  state.counters["median_s"] = bench::Median(seconds);
  state.counters["p90_s"] = seconds[seconds.size() * 9 / 10];
  state.counters["max_s"] = seconds.back();
  state.counters["mean_shuffles"] = tries_sum / double(tries.size());
  state.counters["max_shuffles"] = *std::max_element(tries.begin(), tries.end());
  state.counters["at_the_limit"] = at_the_limit;
}
BENCHMARK(BM_StorehouseWinnableDeals)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
