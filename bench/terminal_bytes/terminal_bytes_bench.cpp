// The bytes korvane sends to the terminal beside their floor (the fewest bytes that the
// sequences every terminal answering to the TERM keeps allow for the same change), for each place a player
// runs it: a terminal of its own, and tmux and GNU screen under the TERMs they are given.
// Figures: start-up to the main menu, a full repaint (SIGWINCH at the same size), a resize
// back, a move of the main menu's bar, and in each game the first two keys of a winning line
// the solver finds. It prints one table; run it with
//
//   cmake --build build --target korvane_terminal_bytes && build/bench/korvane_terminal_bytes
//
// The screens are read from libvterm; the environment (TMUX, STY, TERM) is what tells the
// program where it is, so no multiplexer has to run.
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "pty/captured_run.h"
#include "pty/pty_terminal.h"
#include "pty/terminal_codes.h"
#include "pty/terminal_floor.h"

namespace korvane::bench {
namespace {

using pty::Millis;
using pty::PtyTerminal;
using pty::ScreenImage;

constexpr Millis kSettle{150};

struct Place {
  const char* name;
  const char* term;
  const char* marker;  // TMUX=... or STY=..., or "" for a terminal of its own
};
constexpr Place kPlaces[] = {
    {"terminal, xterm-256color", "xterm-256color", ""},
    {"tmux, xterm-256color", "xterm-256color", "TMUX=/tmp/tmux-0/default,1,0"},
    {"tmux, tmux-256color", "tmux-256color", "TMUX=/tmp/tmux-0/default,1,0"},
    {"screen, screen-256color", "screen-256color", "STY=1.pts-0.host"},
    {"screen, screen", "screen", "STY=1.pts-0.host"},
};

struct Game {
  const char* solver_name;
  GameMenu menu;
};
constexpr Game kGames[] = {{"klondike", {"k", " Klondike ", 44}},
                           {"castle", {"c", " Castle ", 46}},
                           {"calculation", {"a", " Calculation ", 43}},
                           {"nestor", {"n", " Nestor ", 46}},
                           {"storehouse", {"S", " Storehouse ", 44}}};

struct Figure {
  double bytes = NAN;
  double floor = NAN;
};

class Bench {
 public:
  explicit Bench(const Place& place)
      : place_(place),
        codes_(pty::TerminalCodes::FromTerminfo(place.term, 60, 200)) {}

  pty::Launch Launch(uint64_t seed = kSeed) const {
    pty::Launch launch = dir_.MakeLaunch();
    for (std::string& e : launch.env) {
      if (e.rfind("TERM=", 0) == 0) e = std::string("TERM=") + place_.term;
      if (e.rfind("KORVANE_SEED=", 0) == 0) e = "KORVANE_SEED=" + std::to_string(seed);
    }
    if (*place_.marker) launch.env.push_back(place_.marker);
    return launch;
  }

  double Floor(const ScreenImage& before, const ScreenImage& after) const {
    return double(pty::FewestBytes(before, after, codes_).size());
  }
  double FloorFromClear(const ScreenImage& screen) const {
    return double(pty::FewestBytesFromClear(screen, codes_).size());
  }

  Figure StartUp() const {
    PtyTerminal term(Launch());
    if (!term.WaitFor([&] { return MainMenuShown(term); }) || !term.WaitIdle()) return {};
    return {double(term.bytes_received()),
            double(codes_.enter_alt_screen.size()) + FloorFromClear(pty::Snapshot(term))};
  }

  // A key to the program's rest: its bytes, and the floor of the change it made.
  Figure Key(PtyTerminal& term, const std::string& key) const {
    const ScreenImage before = pty::Snapshot(term);
    const size_t start = term.bytes_received();
    term.Send(key);
    if (!term.WaitIdle()) return {};
    return {double(term.bytes_received() - start), Floor(before, pty::Snapshot(term))};
  }

  Figure BarMove() const {
    PtyTerminal term(Launch());
    if (!term.WaitFor([&] { return MainMenuShown(term) && BarRow(term) != 0; }) ||
        !term.WaitIdle())
      return {};
    return Key(term, std::string(pty::keys::kDown));
  }

  // Repaints on a terminal whose contents cannot be trusted: the floor is the screen drawn
  // from a clear.
  Figure Repaint(PtyTerminal& term, bool resize) const {
    term.WaitIdle();
    const ScreenImage before = pty::Snapshot(term);
    if (resize) {
      term.Resize(term.rows() + 1, term.columns());
      term.WaitIdle();
    }
    const size_t start = term.bytes_received();
    if (resize) term.Resize(term.rows() - 1, term.columns());
    else term.Signal(SIGWINCH);
    if (!term.WaitFor([&] {
          return term.bytes_received() > start && term.WaitIdle() &&
                 pty::ScreenDifference(before, pty::Snapshot(term)).empty();
        }))
      return {};
    return {double(term.bytes_received() - start), FloorFromClear(before)};
  }

  // The first two keys of the first winning line among the first seeds.
  Figure PileMove(const Game& game, Figure& repaint, Figure& resize) const {
    for (uint64_t seed = kSeed; seed < kSeed + 40; ++seed) {
      const std::vector<std::string> keys = WinningKeys(game.solver_name, seed);
      if (keys.size() < 2) continue;
      PtyTerminal term(Launch(seed));
      if (!OpenGameMenu(term, game.menu, false) || !term.WaitIdle()) return {};
      term.Send("p");
      if (!term.WaitFor([&] { return term.Text(12, game.menu.title_column,
                                               int(game.menu.title.size())) != game.menu.title &&
                                     term.WaitIdle(); },
                        Millis(30000)))
        return {};
      const Figure first = Key(term, keys[0]);
      const Figure second = Key(term, keys[1]);
      if (game.solver_name == std::string("klondike")) {
        repaint = Repaint(term, false);
        resize = Repaint(term, true);
      }
      return {first.bytes + second.bytes, first.floor + second.floor};
    }
    return {};
  }

  // The keys of the solver's winning line, each as the bytes a terminal sends.
  static std::vector<std::string> WinningKeys(const std::string& game, uint64_t seed) {
    const pty::CapturedRun run = pty::RunCaptured(
        KORVANE_BINARY, {"--solve", game, std::to_string(seed), "--keys", "--budget", "200000"},
        {"PATH=/usr/bin:/bin"}, std::chrono::milliseconds(20000));
    std::vector<std::string> keys;
    const std::string& line = run.out;
    for (size_t i = 0; i < line.size() && line[i] != '\n'; ++i) {
      if (line[i] == '^' && i + 1 < line.size()) keys.push_back(std::string(1, char(line[++i] & 0x1F)));
      else keys.push_back(std::string(1, line[i]));
    }
    return keys;
  }

 private:
  const Place& place_;
  GameDir dir_;
  pty::TerminalCodes codes_;
};

std::string Cell(const Figure& f) {
  if (std::isnan(f.bytes) || std::isnan(f.floor)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.0f / %.0f = %.2f", f.bytes, f.floor,
                f.floor > 0 ? f.bytes / f.floor : 0.0);
  return text;
}

}  // namespace
}  // namespace korvane::bench

int main() {
  using namespace korvane::bench;
  std::printf("bytes / floor = ratio, korvane at 80 x 25\n\n");
  for (const Place& place : kPlaces) {
    const Bench bench(place);
    std::printf("%s\n", place.name);
    std::printf("  %-22s %s\n", "start-up", Cell(bench.StartUp()).c_str());
    std::printf("  %-22s %s\n", "bar move", Cell(bench.BarMove()).c_str());
    Figure repaint, resize;
    for (const Game& game : kGames) {
      const Figure move = bench.PileMove(game, repaint, resize);
      std::printf("  %-22s %s\n", (std::string(game.solver_name) + " move").c_str(),
                  Cell(move).c_str());
    }
    std::printf("  %-22s %s\n", "full repaint", Cell(repaint).c_str());
    std::printf("  %-22s %s\n\n", "resize back", Cell(resize).c_str());
  }
  return 0;
}
