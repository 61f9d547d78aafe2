/*
 * Runs the real program on a pseudo-terminal inside a throwaway directory, types keys at it and
 * reads their effect off the screen at fixed rows and columns. The screen tests are predicates
 * that WaitFor polls, so a benchmark waits on what is drawn rather than for a set time.
 * MeasureDeals ties the parts together: one GameDir, then for each iteration a launch,
 * OpenGameMenu, a wait for quiet and a Measure of the deal. The process counters come separately,
 * from /proc.
 */
#include "bench_support.h"

#include <stdlib.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace korvane::bench {

namespace fs = std::filesystem;

GameDir::GameDir() {
  // mkdtemp overwrites the X's in place, so the pattern must be a writable string, and root_ can
  // be taken only after the call.
  std::string pattern = (fs::temp_directory_path() / "korvane-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::create_directory(root_ / "home");
  fs::copy(KORVANE_DATA_DIR, root_ / "game", fs::copy_options::recursive);
}

GameDir::~GameDir() {
  // The error code keeps a failed removal from throwing out of the destructor, which would end the
  // program.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

pty::Launch GameDir::MakeLaunch(const std::string& audio) const {
  pty::Launch launch;
  // KORVANE_BENCH_BINARY: another build of the program (the one before a change, say),
  // measured by this build's benchmarks.
  const char* other = getenv("KORVANE_BENCH_BINARY");
  // A variable that is set but empty counts as unset.
  launch.program = other && *other ? other : KORVANE_BINARY;
  launch.env = {"PATH=/usr/bin:/bin",
                "LANG=C.UTF-8",
                "TERM=xterm-256color",
                "KORVANE_AUDIO=" + audio,
                "KORVANE_SEED=" + std::to_string(kSeed),
                "SHELL=/bin/sh",
                "HOME=" + (root_ / "home").string(),
                "KORVANE_HOME=" + (root_ / "game").string()};
  launch.cwd = (root_ / "home").string();
  return launch;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double BytesSince(pty::PtyTerminal& term, size_t before, pty::Millis quiet) {
  // The wait must come before the count is read, or the tail of the update would be missed.
  term.WaitQuiet(quiet);
  return static_cast<double>(term.bytes_received() - before);
}

std::optional<Cost> Measure(pty::PtyTerminal& term, std::string_view input,
                            const std::function<bool()>& shown, pty::Millis quiet,
                            pty::Millis timeout) {
  // Both readings precede the Send so that no early output or time is lost. Output still arriving
  // from an earlier key would be counted too, so the terminal should be quiet on entry.
  const size_t before = term.bytes_received();
  const auto start = Clock::now();
  term.Send(input);
  if (!term.WaitFor(shown, timeout)) return std::nullopt;
  Cost cost;
  // Taken before the wait for quiet, which therefore adds to the bytes but never to the seconds.
  cost.seconds = Seconds(Clock::now() - start);
  cost.bytes = BytesSince(term, before, quiet);
  return cost;
}

bool MainMenuShown(const pty::PtyTerminal& t) {
  return t.Text(8, 38, 9) == " Korvane " && t.Text(14, 32, 12) == " Exit to DOS" &&
         t.Row(16).find("Sound: ") != std::string::npos;
}

int BarRow(const pty::PtyTerminal& t) {
  constexpr int kFirstItem = 9;  // main menu items on rows 9..14, frame at column 31
  constexpr int kFrameColumn = 31;
  int found = 0;
  for (int r = kFirstItem; r < kFirstItem + 6; ++r) {
    const pty::CellInfo frame = t.Cell(r, kFrameColumn), text = t.Cell(r, kFrameColumn + 1);
    if (text.bg == frame.bg && text.reverse == frame.reverse) continue;
    if (found) return 0;
    found = r;
  }
  return found;
}

ProcessCounters ReadProcessCounters(pid_t pid) {
  ProcessCounters out;
  const std::string proc = "/proc/" + std::to_string(pid);
  {
    std::ifstream in(proc + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');  // the command name may hold blanks
    if (close != std::string::npos) {
      // Skipping the bracket and the blank after it makes the first word read field 3, whatever
      // the command name holds.
      std::istringstream fields(text.substr(close + 2));
      std::string field;
      long long utime = 0, stime = 0;
      for (int i = 3; i <= 15 && fields >> field; ++i) {  // field 3 is the state
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
      }
      out.cpu_seconds =
          static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
  }
  std::error_code ec;
  // With the error code, a task directory that cannot be opened gives an empty loop and leaves the
  // sums at 0.
  for (const auto& task : fs::directory_iterator(proc + "/task", ec)) {
    std::ifstream sched(task.path() / "schedstat");
    double cpu = 0, wait = 0, slices = 0;
    if (sched >> cpu >> wait >> slices) {
      out.cpu_ns += cpu;
      out.switches_in += slices;
    }
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        out.voluntary_switches += std::stod(line.substr(line.find(':') + 1));
  }
  // Peak memory belongs to the whole process, so it is read once here and not summed over the
  // threads.
  std::ifstream status(proc + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) out.peak_rss_kb = std::stod(line.substr(6));
  return out;
}

bool KlondikeDealShown(const pty::PtyTerminal& term) {
  // 24 is what the stock keeps of 52 cards once 28 are dealt to the piles.
  return term.Text(22, 68, 1) == "└" && term.Text(8, 10, 2) == "24";
}

bool StockCountShown(const pty::PtyTerminal& term, int count) {
  const std::string text = std::to_string(count);
  // A single digit stands in column 11 with the line redrawn in column 10; checking both tells 9
  // from 19.
  return count >= 10 ? term.Text(8, 10, 2) == text
                     : term.Text(8, 11, 1) == text && term.Text(8, 10, 1) == "─";
}

bool ReadIndex(const pty::PtyTerminal& term, int row, int column, int& rank, bool& red) {
  static const std::string kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                       "8", "9", "10", "J", "Q", "K"};
  const std::string text = term.Text(row, column, 3);
  for (int r = 13; r >= 1; --r) {
    const std::string& name = kRanks[r - 1];
    if (text.rfind(name, 0) != 0) continue;
    // The suit follows the rank's own width: one column along for "A♥", two for "10♥".
    const std::string suit = term.Text(row, column + static_cast<int>(name.size()), 1);
    if (suit != "♣" && suit != "♦" && suit != "♥" && suit != "♠") continue;
    rank = r;
    red = suit == "♦" || suit == "♥";
    return true;
  }
  return false;
}

bool FindPileMove(const pty::PtyTerminal& term, const std::function<int(int)>& column, int& from,
                  int& to) {
  int rank[8] = {};
  bool red[8] = {};
  for (int p = 1; p <= 7; ++p)
    if (!ReadIndex(term, 9 + p, column(p), rank[p], red[p])) return false;
  // The caller's from and to are the loop variables, so they hold the pair on success and nothing
  // useful on failure. A red 7 on pile 2 and a black 8 on pile 5 give from 2, to 5.
  for (from = 1; from <= 7; ++from)
    for (to = 1; to <= 7; ++to)
      if (from != to && red[from] != red[to] && rank[to] - rank[from] == 1) return true;
  return false;
}

bool OpenGameMenu(pty::PtyTerminal& term, const GameMenu& menu, bool sound) {
  if (!term.WaitFor([&] { return MainMenuShown(term); })) return false;
  if (!sound) {
    term.Send("\033OQ");  // F2
    if (!term.WaitFor([&] { return term.Row(16).find("Sound: Off") != std::string::npos; }))
      return false;
  }
  term.Send(menu.hot_key);
  return term.WaitFor([&] {
    return term.Text(12, menu.title_column, int(menu.title.size())) == menu.title &&
           term.Text(13, 40, 9) == "Play Game";
  });
}

void MeasureDeals(benchmark::State& state, const GameMenu& menu, bool sound,
                  const std::function<bool(const pty::PtyTerminal&)>& dealt) {
  GameDir dir;
  std::vector<double> bytes, times;
  for (auto _ : state) {
    pty::PtyTerminal term(dir.MakeLaunch());
    if (!OpenGameMenu(term, menu, sound)) {
      state.SkipWithError(("no game menu; the screen:\n" + term.Dump()).c_str());
      return;
    }
    term.WaitQuiet(pty::Millis(100));
    const auto deal =
        Measure(term, "p", [&] { return dealt(term); }, pty::Millis(100), pty::Millis(30000));
    if (!deal) {
      state.SkipWithError(("no deal; the screen:\n" + term.Dump()).c_str());
      return;
    }
    // Only the deal is timed, not start-up or menus, so the benchmark must be registered with
    // UseManualTime.
    state.SetIterationTime(deal->seconds);
    times.push_back(deal->seconds * 1e3);
    bytes.push_back(deal->bytes);
  }
  state.counters["deal_bytes"] = Median(bytes);
  state.counters["deal_ms"] = Median(times);
}

}  // namespace korvane::bench
