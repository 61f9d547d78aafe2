// Calculation's figures: the bytes the real binary sends to the terminal for the deal and for
// one card turned and laid on a pile, and the time the rules model takes to list the legal
// moves of a mid-game table and apply each one. Run with the other benchmarks:
//
//   cmake --build build --target korvane_bench && build/bench/korvane_bench --benchmark_filter=Calculation
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game_screens.h"
#include "games/calculation/calculation_deal.h"
#include "games/calculation/calculation_rules.h"
#include "pty/pty_terminal.h"

namespace {

using korvane::bench::GameDir;
using korvane::bench::Measure;
using korvane::bench::Median;
using korvane::pty::Millis;
using korvane::pty::PtyTerminal;
using namespace korvane::games::calculation;

using korvane::bench::CalculationDealShown;
using korvane::bench::CalculationStockCountShown;
using korvane::bench::kCalculationMenu;

// From the start: the main menu, Calculation's game menu (its hot key "a").
bool OpenCalculationMenu(PtyTerminal& term) {
  return korvane::bench::OpenGameMenu(term, kCalculationMenu);
}

void BM_CalculationDeal(benchmark::State& state) {
  korvane::bench::MeasureDeals(state, kCalculationMenu, true, CalculationDealShown);
}
BENCHMARK(BM_CalculationDeal)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// One stock card: "Q" turns it face up (its choice), "B" lays it on pile B (its move); each key
// once the screen has settled from the one before, as a player types.
void BM_CalculationCardMove(benchmark::State& state) {
  GameDir dir;
  PtyTerminal term(dir.MakeLaunch());
  if (!OpenCalculationMenu(term)) {
    state.SkipWithError(("no game menu; the screen:\n" + term.Dump()).c_str());
    return;
  }
  term.Send("\033OQ");  // sound off: the tones would only add their wait
  term.Send("p");
  if (!term.WaitFor([&] { return CalculationDealShown(term); })) {
    state.SkipWithError(("no deal; the screen:\n" + term.Dump()).c_str());
    return;
  }
  term.WaitQuiet(Millis(100));
  const korvane::pty::Colour kBrightWhite = korvane::pty::Colour::Indexed(231);
  std::vector<double> choice_bytes, move_bytes;
  int count = 48;
  for (auto _ : state) {
    const auto choice =
        Measure(term, "Q", [&] { return term.Cell(24, 3).fg == kBrightWhite; }, Millis(30));
    if (!choice) {
      state.SkipWithError(("the stock's card was not chosen\n" + term.Dump()).c_str());
      return;
    }
    choice_bytes.push_back(choice->bytes);
    --count;
    const auto move =
        Measure(term, "B", [&] { return CalculationStockCountShown(term, count); }, Millis(30));
    if (!move) {
      state.SkipWithError(("the stock count did not go down\n" + term.Dump()).c_str());
      return;
    }
    state.SetIterationTime(move->seconds);
    move_bytes.push_back(move->bytes);
  }
  state.counters["stock_choice_bytes"] = Median(choice_bytes);
  state.counters["pile_move_bytes"] = Median(move_bytes);
  state.counters["pile_move_max_bytes"] = *std::max_element(move_bytes.begin(), move_bytes.end());
  term.Send("\033");
}
BENCHMARK(BM_CalculationCardMove)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A table some 30 moves into a game: cards up where they fit, else the stock spread over the
// three piles.
Calculation MidGameTable() {
  std::array<int16_t, 53> deck{};
  std::iota(deck.begin() + 1, deck.end(), int16_t(1));
  std::mt19937 rng(7);
  std::shuffle(deck.begin() + 1, deck.end(), rng);
  Calculation table = Deal(deck).table;
  for (int turn = 0; turn < 30; ++turn) {
    const auto moves = LegalMoves(table);
    if (moves.empty()) break;
    Move move = ToPile(turn % kPiles + 1);
    if (moves[0].kind == MoveKind::kToFoundation) move = moves[0];
    Apply(table, move);
  }
  return table;
}

void BM_CalculationLegalMovesAndApply(benchmark::State& state) {
  const Calculation table = MidGameTable();
  int64_t moves_made = 0;
  for (auto _ : state) {
    const auto moves = LegalMoves(table);
    for (const Move& move : moves) {
      Calculation copy = table;
      benchmark::DoNotOptimize(Apply(copy, move));
      benchmark::DoNotOptimize(copy);
    }
    moves_made += moves.size();
  }
  state.counters["legal_moves"] = double(LegalMoves(table).size());
  state.SetItemsProcessed(moves_made);
}
BENCHMARK(BM_CalculationLegalMovesAndApply);

}  // namespace
