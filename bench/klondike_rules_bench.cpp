// What a solver pays per position in Klondike's rules model: listing the legal moves of a
// mid-game table and applying each of them to a copy. Run with
//
//   cmake -S . -B build-bench -DKORVANE_TESTS=OFF &&
//     cmake --build build-bench --target korvane_bench &&
//     build-bench/bench/korvane_bench --benchmark_filter='KlondikeRules'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "games/klondike/klondike_deal.h"
#include "games/klondike/klondike_rules.h"

namespace {

using namespace korvane::games::klondike;

// A deal played 25 moves in, by random legal moves, with a fixed seed.
Klondike MidGame() {
  std::mt19937 rng(5);
  korvane::cards::Deck deck{};
  std::iota(deck.begin() + 1, deck.end(), 1);
  std::shuffle(deck.begin() + 1, deck.end(), rng);
  Klondike k = Deal(deck).table;
  for (int i = 0; i < 25; ++i) {
    const Moves moves = LegalMoves(k);
    if (moves.empty()) break;
    Apply(k, moves[std::uniform_int_distribution<int>(0, moves.size() - 1)(rng)]);
  }
  return k;
}

void BM_KlondikeRulesListAndApplyAll(benchmark::State& state) {
  const Klondike table = MidGame();
  int listed = 0;
  for (auto _ : state) {
    const Moves moves = LegalMoves(table);
    listed = moves.size();
    for (const Move& m : moves) {
      Klondike next = table;
      benchmark::DoNotOptimize(Apply(next, m));
      benchmark::DoNotOptimize(next.Hash());
    }
  }
  state.counters["moves"] = listed;
  state.counters["table_bytes"] = sizeof(Klondike);
}
BENCHMARK(BM_KlondikeRulesListAndApplyAll);

}  // namespace
