// Figures of the real binary under a pty: start-up time, key-to-screen latency, bytes sent to
// the terminal, idle CPU in the main menu, and Klondike's deal and card moves. Not run by ctest;
// run it with
//
//   cmake --build build-e2e --target korvane_bench && build-e2e/bench/korvane_bench
//
// Times are wall clock from the test's side of the pty, libvterm decoding included.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "pty/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
using korvane::bench::BytesSince;
using korvane::bench::Clock;
using korvane::bench::GameDir;
using korvane::bench::Measure;
using korvane::bench::MainMenuShown;
using korvane::bench::MeasureDeals;
using korvane::bench::Median;
using korvane::bench::Seconds;
using korvane::pty::Millis;
using korvane::pty::PtyTerminal;

constexpr int kMainFirstItem = 9;  // main menu items on rows 9..14, frame at column 31
constexpr int kMainFrameColumn = 31;

// The item row under the bar (its text cells have another background than the frame), or 0
// while not exactly one row shows it.
int BarRow(const PtyTerminal& t) {
  int found = 0;
  for (int r = kMainFirstItem; r < kMainFirstItem + 6; ++r) {
    if (t.Cell(r, kMainFrameColumn + 1).bg == t.Cell(r, kMainFrameColumn).bg) continue;
    if (found) return 0;
    found = r;
  }
  return found;
}

// CPU time of every thread of the process, in seconds: utime + stime from /proc/<pid>/stat.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');  // the command name may hold blanks
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {  // field 3 is the state
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU time in nanoseconds and the number of times the threads were switched in, summed
// over /proc/<pid>/task/*/schedstat: finer than the clock ticks of stat.
struct Scheduling {
  double cpu_ns = 0;
  double switches = 0;
};
Scheduling SchedStat(pid_t pid) {
  Scheduling total;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double cpu = 0, wait = 0, slices = 0;
    if (in >> cpu >> wait >> slices) {
      total.cpu_ns += cpu;
      total.switches += slices;
    }
  }
  return total;
}

void BM_StartUpToMenu(benchmark::State& state) {
  GameDir dir;
  std::vector<double> bytes;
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
    term.Send("\033");
    term.WaitExit();
  }
  state.counters["first_screen_bytes"] = Median(bytes);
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
    const double cpu_before = CpuSeconds(term.pid());
    const Scheduling sched_before = SchedStat(term.pid());
    const size_t bytes_before = term.bytes_received();
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(2500);
    // Idle means no input; keep reading so the program never waits on a full pty.
    while (Clock::now() < end) term.Pump(std::chrono::ceil<Millis>(end - Clock::now()));
    const double wall = Seconds(Clock::now() - start);
    const double cpu = CpuSeconds(term.pid()) - cpu_before;
    const Scheduling sched_after = SchedStat(term.pid());
    state.SetIterationTime(wall);
    state.counters["cpu_pct_of_core"] = 100.0 * cpu / wall;  // utime + stime, 10 ms ticks
    state.counters["cpu_pct_schedstat"] =
        100.0 * (sched_after.cpu_ns - sched_before.cpu_ns) / 1e9 / wall;
    state.counters["wakeups_per_s"] = (sched_after.switches - sched_before.switches) / wall;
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

constexpr korvane::bench::GameMenu kKlondikeMenu{"k", " Klondike ", 44};

bool OpenKlondikeMenu(PtyTerminal& term) { return korvane::bench::OpenGameMenu(term, kKlondikeMenu); }

// The deal has ended when pile G's face-up card (the last one dealt) is whole and the stock's
// count, written once the game waits for its first key, shows.
bool DealShown(const PtyTerminal& term) {
  return term.Text(22, 68, 1) == "└" && term.Text(8, 10, 2) == "24";
}

// The stock's count as drawn over its bottom line: two digits at columns 10..11, one at 11.
bool StockCountShown(const PtyTerminal& term, int count) {
  const std::string text = std::to_string(count);
  return count >= 10 ? term.Text(8, 10, 2) == text
                     : term.Text(8, 11, 1) == text && term.Text(8, 10, 1) == "─";
}

// Bytes and time from Play Game to the whole deal on the screen, sound on (the silent sink
// keeps the tones' timing: two 1/64 notes a card) or off (F2 in the main menu first).
void BM_KlondikeDeal(benchmark::State& state) {
  MeasureDeals(state, kKlondikeMenu, state.range(0) != 0, DealShown);
}
BENCHMARK(BM_KlondikeDeal)
    ->ArgName("sound")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A face-up card's index as the screen shows it ("10♥"): its rank and whether it is red.
bool ReadIndex(const PtyTerminal& term, int row, int column, int& rank, bool& red) {
  static const std::string kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                       "8", "9", "10", "J", "Q", "K"};
  const std::string text = term.Text(row, column, 3);
  for (int r = 13; r >= 1; --r) {
    const std::string& name = kRanks[r - 1];
    if (text.rfind(name, 0) != 0) continue;
    const std::string suit = term.Text(row, column + static_cast<int>(name.size()), 1);
    if (suit != "♣" && suit != "♦" && suit != "♥" && suit != "♠") continue;
    rank = r;
    red = suit == "♦" || suit == "♥";
    return true;
  }
  return false;
}

// Bytes for a card from the stock: its choice (Q turns it face up) and its move to the discard
// pile (X), each key sent once the screen has settled from the one before, as a player types;
// the time is the move's, key to screen. Once per run, the bytes of both keys of a move between
// piles, when the deal allows one.
void BM_KlondikeCardMove(benchmark::State& state) {
  const korvane::pty::Colour kBrightWhite = korvane::pty::Colour::Indexed(231);
  GameDir dir;
  PtyTerminal term(dir.MakeLaunch());
  if (!OpenKlondikeMenu(term)) {
    state.SkipWithError(("no game menu; the screen:\n" + term.Dump()).c_str());
    return;
  }
  term.Send("\033OQ");  // sound off: the move's tones would only add their wait
  term.Send("p");
  if (!term.WaitFor([&] { return DealShown(term); }, Millis(30000))) {
    state.SkipWithError(("no deal; the screen:\n" + term.Dump()).c_str());
    return;
  }
  term.WaitQuiet(Millis(100));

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
    const auto choice = Measure(term, "Q", [&] { return term.Text(2, 2, 1) != "┌"; }, Millis(30));
    if (!choice) {
      state.SkipWithError(("the stock's card did not turn\n" + term.Dump()).c_str());
      return;
    }
    choice_bytes.push_back(choice->bytes);
    --count;
    const auto move = Measure(term, "X", [&] { return StockCountShown(term, count); }, Millis(30));
    if (!move) {
      state.SkipWithError(("the stock count did not go down\n" + term.Dump()).c_str());
      return;
    }
    state.SetIterationTime(move->seconds);
    move_bytes.push_back(move->bytes);
  }
  state.counters["stock_choice_bytes"] = Median(choice_bytes);
  state.counters["stock_move_bytes"] = Median(move_bytes);
  state.counters["stock_move_max_bytes"] = *std::max_element(move_bytes.begin(), move_bytes.end());
  term.Send("\033");
}
BENCHMARK(BM_KlondikeCardMove)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

