#include "bench_support.h"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

namespace korvane::bench {

namespace fs = std::filesystem;

GameDir::GameDir() {
  std::string pattern = (fs::temp_directory_path() / "korvane-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::create_directory(root_ / "home");
  fs::copy(KORVANE_DATA_DIR, root_ / "game", fs::copy_options::recursive);
}

GameDir::~GameDir() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

pty::Launch GameDir::MakeLaunch(const std::string& audio) const {
  pty::Launch launch;
  launch.program = KORVANE_BINARY;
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
  term.WaitQuiet(quiet);
  return static_cast<double>(term.bytes_received() - before);
}

std::optional<Cost> Measure(pty::PtyTerminal& term, std::string_view input,
                            const std::function<bool()>& shown, pty::Millis quiet,
                            pty::Millis timeout) {
  const size_t before = term.bytes_received();
  const auto start = Clock::now();
  term.Send(input);
  if (!term.WaitFor(shown, timeout)) return std::nullopt;
  Cost cost;
  cost.seconds = Seconds(Clock::now() - start);
  cost.bytes = BytesSince(term, before, quiet);
  return cost;
}

bool MainMenuShown(const pty::PtyTerminal& t) {
  return t.Text(8, 38, 9) == " Korvane " && t.Text(14, 32, 12) == " Exit to DOS" &&
         t.Row(16).find("Sound: ") != std::string::npos;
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
    state.SetIterationTime(deal->seconds);
    times.push_back(deal->seconds * 1e3);
    bytes.push_back(deal->bytes);
  }
  state.counters["deal_bytes"] = Median(bytes);
  state.counters["deal_ms"] = Median(times);
}

}  // namespace korvane::bench
