// What the benchmarks of the real binary share: a game directory of their own to run it in,
// wall-clock seconds, medians, and what an input costs in time and in bytes to the terminal.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "pty/pty_terminal.h"

namespace korvane::bench {

using Clock = std::chrono::steady_clock;

// The KORVANE_SEED every run gets, so that a benchmark can work out the deals it makes.
inline constexpr uint64_t kSeed = 1;

// A fresh temporary tree, removed afterwards: game/ with a copy of the built data files, and
// home/.
class GameDir {
 public:
  GameDir();
  ~GameDir();
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;
  // The binary in it (KORVANE_BENCH_BINARY when set, else this build's), seeded with kSeed,
  // with KORVANE_AUDIO=audio (silent tones by default).
  pty::Launch MakeLaunch(const std::string& audio = "none") const;

 private:
  std::filesystem::path root_;
};

double Seconds(Clock::duration d);

// The middle value (the upper of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> v);

// The bytes sent to the terminal since `before` (a bytes_received() reading), once the output
// has been quiet for `quiet`: the whole update, so that the next key starts from rest.
double BytesSince(pty::PtyTerminal& term, size_t before, pty::Millis quiet);

// What an input costs: the time from sending it to the screen showing its effect, and the
// bytes sent to the terminal for it.
struct Cost {
  double seconds = 0;
  double bytes = 0;
};
// Sends `input` and waits up to `timeout` until `shown` holds, then until the output has been
// quiet for `quiet` (the rest of the update); none when `shown` does not come.
std::optional<Cost> Measure(pty::PtyTerminal& term, std::string_view input,
                            const std::function<bool()>& shown, pty::Millis quiet,
                            pty::Millis timeout = pty::kDefaultTimeout);

// The main menu of a run is up, with the toggle labels.
bool MainMenuShown(const pty::PtyTerminal& term);

// The main menu's item row under the bar (its text cells differ from the frame beside them in
// background or reverse video, so colour and monochrome alike), or 0 while not exactly one
// row shows it.
int BarRow(const pty::PtyTerminal& term);

// What the kernel counts for a process, summed over its threads.
struct ProcessCounters {
  double cpu_seconds = 0;  // utime + stime, in clock ticks
  double cpu_ns = 0;       // run time from schedstat: finer than the ticks
  double switches_in = 0;  // times a thread was switched in (schedstat)
  double voluntary_switches = 0;  // times a thread gave up the CPU to wait: its wake-ups
  double peak_rss_kb = 0;         // VmHWM
};
ProcessCounters ReadProcessCounters(pid_t pid);

// Klondike under the pty: the deal has ended (pile G's face-up card whole, the stock's count
// shown), and the stock's count as drawn over its bottom line.
bool KlondikeDealShown(const pty::PtyTerminal& term);
bool StockCountShown(const pty::PtyTerminal& term, int count);
// A face-up card's index as the screen shows it ("10♥"): its rank and whether it is red.
bool ReadIndex(const pty::PtyTerminal& term, int row, int column, int& rank, bool& red);
// Two of the seven piles of a fresh Klondike deal, whose face-up cards lie on row 9 + p at
// column(p), with a move from one onto the other (a rank lower, the other colour); false when
// the deal has none or a card cannot be read.
bool FindPileMove(const pty::PtyTerminal& term, const std::function<int(int)>& column, int& from,
                  int& to);

// A game's menu as the main menu opens it: its hot key, and its title on row 12.
struct GameMenu {
  std::string_view hot_key;
  std::string_view title;  // with its blanks, as " Klondike "
  int title_column;
};
// From start-up to the game's menu, with sound turned off first (F2) unless `sound`.
bool OpenGameMenu(pty::PtyTerminal& term, const GameMenu& menu, bool sound = true);

// Every game's deal benchmark: each iteration a fresh run to the game's menu, then Play Game
// until `dealt` holds; the iteration's time is the deal's, and the counters deal_bytes and
// deal_ms are the medians.
void MeasureDeals(benchmark::State& state, const GameMenu& menu, bool sound,
                  const std::function<bool(const pty::PtyTerminal&)>& dealt);

}  // namespace korvane::bench
