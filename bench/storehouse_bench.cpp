// Storehouse: the bytes the real binary sends to the terminal for the deal and for a card's
// move, and what a solver pays per position in the rules model (the legal moves of a mid-game
// table, each applied to a copy and hashed). Run with
//
//   cmake --build build --target korvane_bench &&
//     build/bench/korvane_bench --benchmark_filter='Storehouse'
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game_screens.h"
#include "games/storehouse/storehouse_deal.h"
#include "games/storehouse/storehouse_rules.h"
#include "pty/pty_terminal.h"

namespace {

using korvane::pty::Millis;
using korvane::pty::PtyTerminal;
using korvane::bench::Clock;
using korvane::bench::GameDir;
using korvane::bench::Median;
using namespace korvane::games::storehouse;

using korvane::bench::kStorehouseMenu;
using korvane::bench::StorehouseDealShown;
using korvane::bench::StorehouseStockCountShown;

bool OpenStorehouseMenu(PtyTerminal& term) {
  return korvane::bench::OpenGameMenu(term, kStorehouseMenu);
}

// Bytes and time from Play Game to the whole deal on the screen, sound on (the silent sink
// keeps the tones' timing: one 1/64 note for each two and each pile's card) or off.
void BM_StorehouseDeal(benchmark::State& state) {
  korvane::bench::MeasureDeals(state, kStorehouseMenu, state.range(0) != 0, StorehouseDealShown);
}
BENCHMARK(BM_StorehouseDeal)
    ->ArgName("sound")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Bytes for a card from the stock: its choice (Q turns it face up) and its move to the discard
// pile (X), each key sent once the screen has settled from the one before, as a player types;
// the time is the move's, key to screen.
void BM_StorehouseCardMove(benchmark::State& state) {
  GameDir dir;
  PtyTerminal term(dir.MakeLaunch());
  if (!OpenStorehouseMenu(term)) {
    state.SkipWithError(("no game menu; the screen:\n" + term.Dump()).c_str());
    return;
  }
  term.Send("\033OQ");  // sound off: the move's tones would only add their wait
  term.Send("p");
  if (!term.WaitFor([&] { return StorehouseDealShown(term); }, Millis(30000))) {
    state.SkipWithError(("no deal; the screen:\n" + term.Dump()).c_str());
    return;
  }
  term.WaitQuiet(Millis(100));
  std::vector<double> choice_bytes, move_bytes;
  int count = 31;
  for (auto _ : state) {
    size_t before = term.bytes_received();
    term.Send("Q");
    if (!term.WaitFor([&] { return korvane::bench::StorehouseStockCardTurned(term); })) {
      state.SkipWithError(("the stock's card did not turn\n" + term.Dump()).c_str());
      return;
    }
    term.WaitQuiet(Millis(30));
    choice_bytes.push_back(static_cast<double>(term.bytes_received() - before));
    before = term.bytes_received();
    const auto start = Clock::now();
    term.Send("X");
    --count;
    if (!term.WaitFor([&] { return StorehouseStockCountShown(term, count); })) {
      state.SkipWithError(("the stock count did not go down\n" + term.Dump()).c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    term.WaitQuiet(Millis(30));
    move_bytes.push_back(static_cast<double>(term.bytes_received() - before));
  }
  state.counters["stock_choice_bytes"] = Median(choice_bytes);
  state.counters["stock_move_bytes"] = Median(move_bytes);
  state.counters["stock_move_max_bytes"] = *std::max_element(move_bytes.begin(), move_bytes.end());
  term.Send("\033");
}
BENCHMARK(BM_StorehouseCardMove)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A table 20 or more random legal moves into a game (the redeals drawing from the same
// generator) with six legal moves or more: the first such of the deals from seed 5 on.
Storehouse MidGame() {
  for (unsigned seed = 5;; ++seed) {
    std::mt19937 rng(seed);
    korvane::cards::Deck deck{};
    std::iota(deck.begin() + 1, deck.end(), int16_t(1));
    std::shuffle(deck.begin() + 1, deck.end(), rng);
    Storehouse k = Deal(deck).table;
    const korvane::cards::UniformDraw draw = [&rng] {
      return std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    };
    for (int i = 0; i < 100; ++i) {
      const Moves moves = LegalMoves(k);
      if (moves.empty()) break;
      if (i >= 20 && moves.size() >= 6) return k;
      Apply(k, moves[std::uniform_int_distribution<int>(0, moves.size() - 1)(rng)], draw);
    }
  }
}

void BM_StorehouseRulesListAndApplyAll(benchmark::State& state) {
  const Storehouse table = MidGame();
  const korvane::cards::UniformDraw draw = [] { return 0.5; };
  int listed = 0;
  for (auto _ : state) {
    const Moves moves = LegalMoves(table);
    listed = moves.size();
    for (const Move& m : moves) {
      Storehouse next = table;
      benchmark::DoNotOptimize(Apply(next, m, draw));
      benchmark::DoNotOptimize(next.Hash());
    }
  }
  state.counters["moves"] = listed;
  state.counters["table_bytes"] = sizeof(Storehouse);
}
BENCHMARK(BM_StorehouseRulesListAndApplyAll);

}  // namespace
