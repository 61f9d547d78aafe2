// Castle's and Storehouse's search reductions (the hash with the piles as a multiset, the
// moves onto a second empty pile never tried, Castle's reversals made only with a play on their
// pile, Storehouse's hopeless test) against the plain search on thousands of tables per game
// (the tests compare hundreds); and Storehouse's hopeless test (the sweep and the game with the
// stock open) against the search without it on thousands of deals.
//
//   build/bench/korvane_bench --benchmark_filter=ReductionsAgainstPlain
//   build/bench/korvane_bench --benchmark_filter=StorehouseHopelessAgainstWithout
#include <benchmark/benchmark.h>

#include "solver/search_agreement.h"
#include "solver/seeded_deal.h"

namespace korvane::solver {
namespace {

template <typename Model, typename Plain, typename Deal>
void CompareReductions(benchmark::State& state, Deal deal_of_seed, const char* game) {
  for (auto _ : state) {
    const Agreement a = ReductionsAgainstPlain<Model, Plain>(deal_of_seed, 3000, 20000);
    state.counters["compared"] = a.compared;
    state.counters["won"] = a.won;
    state.counters["disagreed"] = a.disagreed;
    if (a.disagreed) state.SkipWithError("a reduction changed an answer");
  }
  state.SetLabel(game);
}

void BM_CastleReductionsAgainstPlain(benchmark::State& state) {
  CompareReductions<CastleModel, CastlePlainModel>(state, SeededCastle, "Castle");
}
void BM_StorehouseReductionsAgainstPlain(benchmark::State& state) {
  CompareReductions<StorehouseModel, StorehousePlainModel>(state, SeededStorehouse, "Storehouse");
}
BENCHMARK(BM_CastleReductionsAgainstPlain)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StorehouseReductionsAgainstPlain)->Iterations(1)->Unit(benchmark::kSecond);

// Every deal both answer gets the same answer, and no table on a line won without the test is
// called hopeless.
void BM_StorehouseHopelessAgainstWithout(benchmark::State& state) {
  for (auto _ : state) {
    const HopelessAgreement h = CompareHopeless<StorehouseModel>(SeededStorehouse, 3000, 20000);
    state.counters["won"] = h.won;
    state.counters["lost"] = h.lost;
    state.counters["disagreed"] = h.disagreed + h.cut_on_a_win;
    if (h.disagreed + h.cut_on_a_win) state.SkipWithError("the Hopeless test changed an answer");
  }
}
BENCHMARK(BM_StorehouseHopelessAgainstWithout)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace korvane::solver
