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

pty::Launch GameDir::MakeLaunch() const {
  pty::Launch launch;
  launch.program = KORVANE_BINARY;
  launch.env = {"PATH=/usr/bin:/bin",
                "LANG=C.UTF-8",
                "TERM=xterm-256color",
                "KORVANE_AUDIO=none",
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

}  // namespace korvane::bench
