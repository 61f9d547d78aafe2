// Figures of the real binary under a pty: start-up time, key-to-screen latency, bytes sent to
// the terminal, idle CPU in the main menu. Not run by ctest; run it with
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

#include "pty/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
using korvane::pty::Launch;
using korvane::pty::Millis;
using korvane::pty::PtyTerminal;
using Clock = std::chrono::steady_clock;

constexpr int kMainFirstItem = 9;  // main menu items on rows 9..14, frame at column 31
constexpr int kMainFrameColumn = 31;

class GameDir {
 public:
  GameDir() {
    std::string pattern = (fs::temp_directory_path() / "korvane-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::create_directory(root_ / "home");
    fs::copy(KORVANE_DATA_DIR, root_ / "game", fs::copy_options::recursive);
  }
  ~GameDir() {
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

bool MainMenuShown(const PtyTerminal& t) {
  return t.Text(8, 38, 9) == " Korvane " && t.Text(14, 32, 12) == " Exit to DOS" &&
         t.Row(16).find("Sound: ") != std::string::npos;
}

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

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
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
    const size_t received = term.bytes_received();
    const auto start = Clock::now();
    term.Send(korvane::pty::keys::kDown);
    if (!term.WaitFor([&] { return BarRow(term) != before && BarRow(term) != 0; })) {
      state.SkipWithError(("the bar did not move; the screen:\n" + term.Dump()).c_str());
      return;
    }
    const double latency = Seconds(Clock::now() - start);
    state.SetIterationTime(latency);
    latencies.push_back(latency * 1e6);
    term.WaitQuiet(Millis(20));  // the whole update, so the next key starts from rest
    bytes.push_back(static_cast<double>(term.bytes_received() - received));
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

}  // namespace

BENCHMARK_MAIN();
