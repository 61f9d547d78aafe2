// Calculation's figures: the bytes the real binary sends to the terminal for the deal and for
// one card turned and laid on a pile, and the time the rules model takes to list the legal
// moves of a mid-game table and apply each one. Run with the other benchmarks:
//
//   cmake --build build --target korvane_bench && build/bench/korvane_bench --benchmark_filter=Calculation
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "games/calculation/calculation_rules.h"
#include "pty/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
using korvane::pty::Launch;
using korvane::pty::Millis;
using korvane::pty::PtyTerminal;
using namespace korvane::games::calculation;

// A game directory of its own with the built data files, removed afterwards.
class CalculationGameDir {
 public:
  CalculationGameDir() {
    std::string pattern = (fs::temp_directory_path() / "korvane-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::create_directory(root_ / "home");
    fs::copy(KORVANE_DATA_DIR, root_ / "game", fs::copy_options::recursive);
  }
  ~CalculationGameDir() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Launch MakeLaunch() const {
    Launch launch;
    launch.program = KORVANE_BINARY;
    launch.env = {"PATH=/usr/bin:/bin",
                  "LANG=C.UTF-8",
                  "TERM=xterm-256color",
                  "KORVANE_AUDIO=none",
                  "KORVANE_SEED=1",
                  "SHELL=/bin/sh",
                  "HOME=" + (root_ / "home").string(),
                  "KORVANE_HOME=" + (root_ / "game").string()};
    launch.cwd = (root_ / "home").string();
    return launch;
  }

 private:
  fs::path root_;
};

// From the start: the main menu, Calculation's game menu (its hot key "a").
bool OpenCalculationMenu(PtyTerminal& term) {
  if (!term.WaitFor([&] { return term.Text(8, 38, 9) == " Korvane "; })) return false;
  term.Send("a");
  return term.WaitFor([&] { return term.Text(12, 43, 13) == " Calculation "; });
}

// The stock's count over its back's bottom line, from column 8.
bool StockCountShown(const PtyTerminal& term, int count) {
  const std::string text = std::to_string(count);
  return term.Text(22, 8, int(text.size())) == text && term.Text(24, 3, 6) == "Deck-Q";
}

void BM_CalculationDeal(benchmark::State& state) {
  CalculationGameDir dir;
  std::vector<double> bytes;
  for (auto _ : state) {
    PtyTerminal term(dir.MakeLaunch());
    if (!OpenCalculationMenu(term)) {
      state.SkipWithError(("no game menu; the screen:\n" + term.Dump()).c_str());
      return;
    }
    term.WaitQuiet(Millis(100));
    const size_t before = term.bytes_received();
    const auto start = std::chrono::steady_clock::now();
    term.Send("p");
    if (!term.WaitFor([&] { return StockCountShown(term, 48); })) {
      state.SkipWithError(("no deal; the screen:\n" + term.Dump()).c_str());
      return;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    term.WaitQuiet(Millis(100));
    bytes.push_back(double(term.bytes_received() - before));
    term.Send("\033");  // ends the game: the score box, then the name entry
  }
  std::sort(bytes.begin(), bytes.end());
  state.counters["deal_bytes"] = bytes[bytes.size() / 2];
}
BENCHMARK(BM_CalculationDeal)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// One stock card: "Q" turns it face up (its choice), "B" lays it on pile B (its move); each key
// once the screen has settled from the one before, as a player types.
void BM_CalculationCardMove(benchmark::State& state) {
  CalculationGameDir dir;
  PtyTerminal term(dir.MakeLaunch());
  if (!OpenCalculationMenu(term)) {
    state.SkipWithError(("no game menu; the screen:\n" + term.Dump()).c_str());
    return;
  }
  term.Send("\033OQ");  // sound off: the tones would only add their wait
  term.Send("p");
  if (!term.WaitFor([&] { return StockCountShown(term, 48); })) {
    state.SkipWithError(("no deal; the screen:\n" + term.Dump()).c_str());
    return;
  }
  term.WaitQuiet(Millis(100));
  const korvane::pty::Colour kBrightWhite = korvane::pty::Colour::Indexed(231);
  std::vector<double> choice_bytes, move_bytes;
  int count = 48;
  for (auto _ : state) {
    size_t before = term.bytes_received();
    term.Send("Q");
    if (!term.WaitFor([&] { return term.Cell(24, 3).fg == kBrightWhite; })) {
      state.SkipWithError(("the stock's card was not chosen\n" + term.Dump()).c_str());
      return;
    }
    term.WaitQuiet(Millis(30));
    choice_bytes.push_back(double(term.bytes_received() - before));
    before = term.bytes_received();
    const auto start = std::chrono::steady_clock::now();
    term.Send("B");
    --count;
    if (!term.WaitFor([&] { return StockCountShown(term, count); })) {
      state.SkipWithError(("the stock count did not go down\n" + term.Dump()).c_str());
      return;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    term.WaitQuiet(Millis(30));
    move_bytes.push_back(double(term.bytes_received() - before));
  }
  std::sort(choice_bytes.begin(), choice_bytes.end());
  std::sort(move_bytes.begin(), move_bytes.end());
  state.counters["stock_choice_bytes"] = choice_bytes[choice_bytes.size() / 2];
  state.counters["pile_move_bytes"] = move_bytes[move_bytes.size() / 2];
  state.counters["pile_move_max_bytes"] = move_bytes.back();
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
  Calculation table = DealFromDeck(deck).table;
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
