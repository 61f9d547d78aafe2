// Figures of the real binary under a pty: start-up time, key-to-screen latency, bytes sent to
// the terminal, idle CPU in the main menu, and Klondike's deal and card moves. Not run by ctest;
// run it with
//
//   cmake --build build-e2e --target korvane_bench && build-e2e/bench/korvane_bench
//
// Times are wall clock from the test's side of the pty, libvterm decoding included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game_screens.h"
#include "pty/pty_terminal.h"

namespace {

using korvane::bench::BarRow;
using korvane::bench::BytesSince;
using korvane::bench::Clock;
using korvane::bench::GameDir;
using korvane::bench::KlondikeDealShown;
using korvane::bench::Measure;
using korvane::bench::MainMenuShown;
using korvane::bench::MeasureDeals;
using korvane::bench::Median;
using korvane::bench::ReadIndex;
using korvane::bench::ReadProcessCounters;
using korvane::bench::StockCountShown;
using korvane::bench::Seconds;
using korvane::pty::Millis;
using korvane::pty::PtyTerminal;

void BM_StartUpToMenu(benchmark::State& state) {
  GameDir dir;
  std::vector<double> bytes, peak_rss;
  for (auto _ : state) {
    const auto start = Clock::now();
    PtyTerminal term(dir.MakeLaunch());
    if (!term.WaitFor([&] { return MainMenuShown(term); })) {
      state.SkipWithError(("no main menu; the screen:\n" + term.Dump()).c_str());
      return;
    }
    state.SetIterationTime(Seconds(Clock::now() - start));
    term.WaitQuiet(Millis(100));  // the rest of the first screen, if any
    bytes.push_back(static_cast<double>(term.bytes_received()));
    peak_rss.push_back(ReadProcessCounters(term.pid()).peak_rss_kb);
    term.Send("\033");
    term.WaitExit();
  }
  state.counters["first_screen_bytes"] = Median(bytes);
  state.counters["peak_rss_kb"] = Median(peak_rss);
}
BENCHMARK(BM_StartUpToMenu)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KeyToScreenLatency(benchmark::State& state) {
  GameDir dir;
  PtyTerminal term(dir.MakeLaunch());
  if (!term.WaitFor([&] { return MainMenuShown(term) && BarRow(term) != 0; })) {
    state.SkipWithError(("no main menu; the screen:\n" + term.Dump()).c_str());
    return;
  }
  term.WaitQuiet(Millis(100));
  std::vector<double> latencies, bytes;
  for (auto _ : state) {
    const int before = BarRow(term);
    // The bytes of the whole update, so the next key starts from rest.
    const auto move = Measure(term, korvane::pty::keys::kDown,
                              [&] { return BarRow(term) != before && BarRow(term) != 0; },
                              Millis(20));
    if (!move) {
      state.SkipWithError(("the bar did not move; the screen:\n" + term.Dump()).c_str());
      return;
    }
    state.SetIterationTime(move->seconds);
    latencies.push_back(move->seconds * 1e6);
    bytes.push_back(move->bytes);
  }
  state.counters["median_us"] = Median(latencies);
  state.counters["max_us"] = *std::max_element(latencies.begin(), latencies.end());
  state.counters["bytes_per_move"] = Median(bytes);
}
BENCHMARK(BM_KeyToScreenLatency)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_IdleCpuInMainMenu(benchmark::State& state) {
  GameDir dir;
  for (auto _ : state) {
    PtyTerminal term(dir.MakeLaunch());
    if (!term.WaitFor([&] { return MainMenuShown(term); })) {
      state.SkipWithError(("no main menu; the screen:\n" + term.Dump()).c_str());
      return;
    }
    term.WaitQuiet(Millis(200));
    const auto counters_before = ReadProcessCounters(term.pid());
    const size_t bytes_before = term.bytes_received();
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(2500);
    // Idle means no input; keep reading so the program never waits on a full pty.
    while (Clock::now() < end) term.Pump(std::chrono::ceil<Millis>(end - Clock::now()));
    const double wall = Seconds(Clock::now() - start);
    const auto counters_after = ReadProcessCounters(term.pid());
    const double cpu = counters_after.cpu_seconds - counters_before.cpu_seconds;
    state.SetIterationTime(wall);
    state.counters["cpu_pct_of_core"] = 100.0 * cpu / wall;  // utime + stime, 10 ms ticks
    state.counters["cpu_pct_schedstat"] =
        100.0 * (counters_after.cpu_ns - counters_before.cpu_ns) / 1e9 / wall;
    state.counters["wakeups_per_s"] =
        (counters_after.switches_in - counters_before.switches_in) / wall;
    state.counters["idle_bytes_per_s"] =
        static_cast<double>(term.bytes_received() - bytes_before) / wall;
    term.Send("\033");
    term.WaitExit();
  }
}
BENCHMARK(BM_IdleCpuInMainMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Bytes for the whole screen again after the terminal grows (30 x 100) and shrinks back.
void BM_ResizeRepaint(benchmark::State& state) {
  GameDir dir;
  PtyTerminal term(dir.MakeLaunch());
  if (!term.WaitFor([&] { return MainMenuShown(term); })) {
    state.SkipWithError(("no main menu; the screen:\n" + term.Dump()).c_str());
    return;
  }
  term.WaitQuiet(Millis(100));
  std::vector<double> bytes;
  bool larger = false;
  for (auto _ : state) {
    larger = !larger;
    const size_t before = term.bytes_received();
    const auto start = Clock::now();
    term.Resize(larger ? 30 : 25, larger ? 100 : 80);
    term.WaitFor([&] { return term.bytes_received() > before; });
    term.WaitQuiet(Millis(50));
    state.SetIterationTime(Seconds(Clock::now() - start));
    bytes.push_back(static_cast<double>(term.bytes_received() - before));
  }
  state.counters["resize_bytes"] = Median(bytes);
  term.Send("\033");
}
BENCHMARK(BM_ResizeRepaint)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

using korvane::bench::kKlondikeMenu;

// From start-up to the whole deal of Klondike on the screen, sound on or off (F2 first); false,
// with the benchmark skipped, when a screen does not come.
bool DealKlondike(benchmark::State& state, PtyTerminal& term, bool sound) {
  if (!korvane::bench::OpenGameMenu(term, kKlondikeMenu, sound)) {
    state.SkipWithError(("no game menu; the screen:\n" + term.Dump()).c_str());
    return false;
  }
  term.Send("p");
  if (!term.WaitFor([&] { return KlondikeDealShown(term); }, Millis(30000))) {
    state.SkipWithError(("no deal; the screen:\n" + term.Dump()).c_str());
    return false;
  }
  term.WaitQuiet(Millis(200));  // the rest of the deal, and its last tones
  return true;
}

// A card from the stock: its choice (Q turns it face up) and its move to the discard pile (X),
// the stock's count going down from `count`; each key once the one before has shown and the
// output has been quiet for `quiet`. None, with the benchmark skipped, when a step does not show.
struct StockMove {
  korvane::bench::Cost choice, move;
};
std::optional<StockMove> MoveFromStock(benchmark::State& state, PtyTerminal& term, int& count,
                                       Millis quiet) {
  const auto choice = Measure(term, "Q", [&] { return term.Text(2, 2, 1) != "┌"; }, quiet);
  if (!choice) {
    state.SkipWithError(("the stock's card did not turn\n" + term.Dump()).c_str());
    return std::nullopt;
  }
  --count;
  const auto move = Measure(term, "X", [&] { return StockCountShown(term, count); }, quiet);
  if (!move) {
    state.SkipWithError(("the stock count did not go down\n" + term.Dump()).c_str());
    return std::nullopt;
  }
  return StockMove{*choice, *move};
}

// Bytes and time from Play Game to the whole deal on the screen, sound on (the silent sink
// keeps the tones' timing: two 1/64 notes a card) or off (F2 in the main menu first).
void BM_KlondikeDeal(benchmark::State& state) {
  MeasureDeals(state, kKlondikeMenu, state.range(0) != 0, KlondikeDealShown);
}
BENCHMARK(BM_KlondikeDeal)
    ->ArgName("sound")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Bytes for a card from the stock: its choice (Q turns it face up) and its move to the discard
// pile (X), each key sent once the screen has settled from the one before, as a player types;
// the time is the move's, key to screen. Once per run, the bytes of both keys of a move between
// piles, when the deal allows one.
void BM_KlondikeCardMove(benchmark::State& state) {
  const korvane::pty::Colour kBrightWhite = korvane::pty::Colour::Indexed(231);
  GameDir dir;
  PtyTerminal term(dir.MakeLaunch());
  // Sound off: the silent tones would only add their wait.
  if (!DealKlondike(state, term, false)) return;

  // Straight after the deal every pile shows one face-up card, pile p's on row 9 + p.
  int from = 0, to = 0;
  int rank[8] = {};
  bool red[8] = {};
  for (int p = 1; p <= 7; ++p)
    if (!ReadIndex(term, 9 + p, 11 * p - 9, rank[p], red[p])) {
      state.SkipWithError(
          ("no card index on pile " + std::to_string(p) + "\n" + term.Dump()).c_str());
      return;
    }
  for (int a = 1; a <= 7 && !from; ++a)
    for (int b = 1; b <= 7 && !from; ++b)
      if (a != b && red[a] != red[b] && rank[b] - rank[a] == 1) from = a, to = b;
  if (from) {
    const size_t before = term.bytes_received();
    const std::string source = term.Text(9 + from, 11 * from - 9, 10);
    term.Send(std::string(1, char('A' + from - 1)));
    if (!term.WaitFor([&] { return term.Cell(9, 11 * from - 5).fg == kBrightWhite; })) {
      state.SkipWithError(("the pile was not chosen\n" + term.Dump()).c_str());
      return;
    }
    term.WaitQuiet(Millis(30));
    term.Send(std::string(1, char('A' + to - 1)));
    // The moved card lands a row below the destination's face-up card.
    if (!term.WaitFor([&] { return term.Text(10 + to, 11 * to - 9, 10) == source; })) {
      state.SkipWithError(("the pile move did not show\n" + term.Dump()).c_str());
      return;
    }
    state.counters["pile_move_bytes"] = BytesSince(term, before, Millis(50));
  }

  std::vector<double> choice_bytes, move_bytes;
  int count = 24;
  for (auto _ : state) {
    const auto step = MoveFromStock(state, term, count, Millis(30));
    if (!step) return;
    state.SetIterationTime(step->move.seconds);
    choice_bytes.push_back(step->choice.bytes);
    move_bytes.push_back(step->move.bytes);
  }
  state.counters["stock_choice_bytes"] = Median(choice_bytes);
  state.counters["stock_move_bytes"] = Median(move_bytes);
  state.counters["stock_move_max_bytes"] = *std::max_element(move_bytes.begin(), move_bytes.end());
  term.Send("\033");
}
BENCHMARK(BM_KlondikeCardMove)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

// In-game key to finished screen. sound:1 plays through ALSA's null device, which takes a
// device's time for every note (for a machine without a sound card; KORVANE_BENCH_AUDIO=<device>
// names a real one); sound:2 is KORVANE_AUDIO=none, whose silent tones keep their time the way
// they always have; sound:0 is sound turned off (F2), the floor. Q turns the stock's card (its
// key tone), X lays it on the discard pile (the move's tone); each key goes once the one before
// has shown and the output has rested 50 ms, a little more than a tone, as a quick player types.
void BM_KlondikeKeyWithSound(benchmark::State& state) {
  const char* chosen = getenv("KORVANE_BENCH_AUDIO");
  const std::string audio = state.range(0) != 1 ? "none" : chosen && *chosen ? chosen : "null";
  GameDir dir;
  PtyTerminal term(dir.MakeLaunch(audio));
  if (!DealKlondike(state, term, state.range(0) != 0)) return;
  std::vector<double> latencies;
  int count = 24;
  for (auto _ : state) {
    const auto step = MoveFromStock(state, term, count, Millis(50));
    if (!step) return;
    state.SetIterationTime(step->move.seconds);
    latencies.push_back(step->choice.seconds * 1e6);
    latencies.push_back(step->move.seconds * 1e6);
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["median_us"] = Median(latencies);
  state.counters["p99_us"] = latencies[(latencies.size() * 99 + 99) / 100 - 1];
  state.counters["max_us"] = latencies.back();
  state.SetLabel(state.range(0) == 0 ? "sound off" : "KORVANE_AUDIO=" + audio);
  term.Send("\033");
}
BENCHMARK(BM_KlondikeKeyWithSound)
    ->ArgName("sound")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

