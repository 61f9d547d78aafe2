// Korvane's terminal host side by side with a peer, Debian's tty-solitaire (an ncurses
// Klondike), in one run: idle wake-ups and CPU (also with a sound device open: ALSA's null
// device), key to finished screen for keys as a person types them and as a held key sends
// them, with sound and without, the first tone after a rest, every game's deal, bytes to the
// terminal for the same kinds of screen change, start-up time and peak memory, each byte
// figure beside its floor (the fewest bytes the terminal's terminfo entry allows for
// korvane's change). It prints one table; the peer's columns are skipped, saying so, when it
// is not installed.
//
// Every figure awaits a screen state (cells that must show, then output quiet), never a byte
// stream, so it measures any version of the host the same way.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game_screens.h"
#include "pty/pty_terminal.h"
#include "pty/terminal_codes.h"
#include "pty/terminal_floor.h"
#include "support/fake_pcm.h"
#include "host/audio/alsa_library.h"
#include "host/audio/alsa_sink.h"
#include "pc/clock.h"
#include "pc/music_player.h"

namespace korvane::bench {
namespace {

namespace fs = std::filesystem;
using pty::Millis;
using pty::PtyTerminal;
using pty::ScreenImage;

constexpr const char* kTerm = "xterm-256color";
constexpr auto kIdleWindow = std::chrono::seconds(2);
constexpr Millis kSettle{150};     // output quiet this long: the screen has settled
constexpr Millis kKeyQuiet{30};    // after a key's screen showed: the rest of its update
constexpr auto kHeldKeyPeriod = std::chrono::microseconds(1'000'000 / 30);
constexpr int kHeldKeys = 60;
// Keys as a person types them: the next no sooner than this after the one before, so that a
// key's 1/64 tone (31 ms) is over when the next comes and no key waits for the one before.
constexpr Millis kTypingGap{100};
// Long enough after a tone for the sound to come to rest before the next.
constexpr Millis kAfterRest{300};
constexpr int kDeals = 3;
constexpr int kStartUps = 20;
// tty-solitaire asks for 28 rows at least and shows only a notice on 25.
constexpr int kPeerRows = 28;

const pty::TerminalCodes& Codes() {
  static const pty::TerminalCodes codes = pty::TerminalCodes::FromTerminfo(kTerm, 60, 200);
  return codes;
}

// ---- Waiting and counting ---------------------------------------------------------------

// A key's cost: the time from sending it to the last byte of its update, and the bytes.
struct KeyCost {
  double ms = 0;
  double bytes = 0;
};

// Waits until `shown` holds and then until the output has been quiet for `quiet`; the time is
// from `start` to the last byte that came. None when `shown` never did.
std::optional<KeyCost> AwaitScreen(PtyTerminal& term, Clock::time_point start, size_t before,
                                   const std::function<bool()>& shown, Millis quiet,
                                   Millis timeout = Millis(10000)) {
  auto last = start;
  const auto deadline = start + timeout;
  while (!shown()) {
    const auto left = std::chrono::ceil<Millis>(deadline - Clock::now());
    if (left <= Millis(0)) return std::nullopt;
    if (term.Pump(left) > 0) last = Clock::now();
  }
  for (auto silent = Clock::now() - last; silent < quiet; silent = Clock::now() - last)
    if (term.Pump(std::chrono::ceil<Millis>(quiet - silent)) > 0) last = Clock::now();
  return KeyCost{Seconds(last - start) * 1e3, static_cast<double>(term.bytes_received() - before)};
}

// Sends `input` and awaits its finished screen.
std::optional<KeyCost> KeyToScreen(PtyTerminal& term, std::string_view input,
                                   const std::function<bool()>& shown, Millis quiet = kKeyQuiet) {
  const size_t before = term.bytes_received();
  const auto start = Clock::now();
  term.Send(input);
  return AwaitScreen(term, start, before, shown, quiet);
}

// From the spawn to the first whole screen.
std::optional<KeyCost> SpawnToScreen(const pty::Launch& launch,
                                     const std::function<bool(const PtyTerminal&)>& shown,
                                     std::unique_ptr<PtyTerminal>& term) {
  const auto start = Clock::now();
  term = std::make_unique<PtyTerminal>(launch);
  return AwaitScreen(*term, start, 0, [&] { return shown(*term); }, Millis(100));
}

// Output came and then stopped: a change whose look the bench does not predict (a pile chosen).
std::optional<KeyCost> KeyToSettled(PtyTerminal& term, std::string_view input) {
  const size_t before = term.bytes_received();
  return KeyToScreen(term, input, [&] { return term.bytes_received() > before; }, kSettle);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

struct Idle {
  double wakeups_per_s = NAN;
  double cpu_pct = NAN;
};
// Wake-ups (voluntary context switches) and CPU over the idle window, the screen settled;
// the pty is read all along so the program never waits on it.
Idle MeasureIdle(PtyTerminal& term) {
  term.WaitQuiet(Millis(300));
  const ProcessCounters before = ReadProcessCounters(term.pid());
  const auto start = Clock::now();
  const auto end = start + kIdleWindow;
  while (Clock::now() < end) term.Pump(std::chrono::ceil<Millis>(end - Clock::now()));
  const ProcessCounters after = ReadProcessCounters(term.pid());
  const double wall = Seconds(Clock::now() - start);
  return {(after.voluntary_switches - before.voluntary_switches) / wall,
          100.0 * (after.cpu_ns - before.cpu_ns) / 1e9 / wall};
}

// Reads the terminal until `at`.
void PumpUntil(PtyTerminal& term, Clock::time_point at) {
  for (auto now = Clock::now(); now < at; now = Clock::now())
    term.Pump(std::chrono::ceil<Millis>(at - now));
}

// Keys at the pace of a held key, without waiting for the screens between them.
double BytesPerHeldKey(PtyTerminal& term, const std::function<std::string(int)>& key) {
  term.WaitQuiet(kSettle);
  const size_t before = term.bytes_received();
  auto next = Clock::now();
  for (int i = 0; i < kHeldKeys; ++i) {
    term.Send(key(i));
    next += kHeldKeyPeriod;
    PumpUntil(term, next);
  }
  term.WaitQuiet(kSettle);
  return static_cast<double>(term.bytes_received() - before) / kHeldKeys;
}

// The floor of a change seen on the emulator, from snapshots before and after.
double Floor(const ScreenImage& before, const ScreenImage& after) {
  return static_cast<double>(pty::FewestBytes(before, after, Codes()).size());
}
double FloorFromClear(const ScreenImage& screen) {
  return static_cast<double>(pty::FewestBytesFromClear(screen, Codes()).size());
}
double StartUpFloor(const ScreenImage& screen) {
  return static_cast<double>(Codes().enter_alt_screen.size()) + FloorFromClear(screen);
}

// What kept a figure from being measured, with the screen, on stderr: the figure shows "-".
void Trouble(const std::string& what, const PtyTerminal& term) {
  std::fprintf(stderr, "%s; the screen:\n%s", what.c_str(), term.Dump().c_str());
}

struct Repaint {
  double bytes = NAN;
  double floor = NAN;
};

// The bytes since `start` once output has come and stopped with the screen back as `before`;
// the floor is that screen drawn on a terminal that kept nothing.
Repaint AwaitRepaint(PtyTerminal& term, const ScreenImage& before, size_t start,
                     const std::string& what) {
  const bool back = term.WaitFor(
      [&] {
        return term.bytes_received() > start && term.WaitQuiet(kSettle) &&
               pty::ScreenDifference(before, pty::Snapshot(term)).empty();
      },
      Millis(5000));
  if (!back) {
    Trouble(what + ": no output, or not the screen from before", term);
    return {};
  }
  return {static_cast<double>(term.bytes_received() - start), FloorFromClear(before)};
}

// A full repaint: SIGWINCH at the same size, so the terminal keeps its contents and the
// figure is the one repaint the program answers with.
Repaint MeasureRepaint(PtyTerminal& term) {
  term.WaitQuiet(kSettle);
  const ScreenImage before = pty::Snapshot(term);
  const size_t start = term.bytes_received();
  term.Signal(SIGWINCH);
  return AwaitRepaint(term, before, start, "SIGWINCH at the same size");
}

// A real resize: one row more and, once that screen has settled, back; the figure is the way
// back.
Repaint MeasureResizeBack(PtyTerminal& term) {
  term.WaitQuiet(kSettle);
  const ScreenImage before = pty::Snapshot(term);
  const int rows = term.rows(), columns = term.columns();
  term.Resize(rows + 1, columns);
  term.WaitQuiet(kSettle);
  const size_t start = term.bytes_received();
  term.Resize(rows, columns);
  return AwaitRepaint(term, before, start, "resize back");
}

// ---- Korvane -------------------------------------------------------------------------------

// KORVANE_AUDIO of the runs: the silent sink, which keeps the tones' time on the clock, and
// ALSA's null device, opened and fed as a sound card is, never heard.
constexpr const char* kSilentSink = "none";
constexpr const char* kAlsaNull = "null";

struct Korvane {
  GameDir dir;
  pty::Launch Launch(bool mono, uint64_t seed = kSeed,
                     const std::string& audio = kSilentSink) const {
    pty::Launch launch = dir.MakeLaunch(audio);
    for (std::string& e : launch.env)
      if (e.rfind("KORVANE_SEED=", 0) == 0) e = "KORVANE_SEED=" + std::to_string(seed);
    if (mono) launch.args = {"/M"};
    return launch;
  }
};

// A game's deal: Play Game from its menu to the deal's last byte, once `dealt` shows.
struct Game {
  const char* name;
  const GameMenu& menu;
  bool (*dealt)(const PtyTerminal&);
};
const Game kGames[] = {{"Klondike", kKlondikeMenu, KlondikeDealShown},
                       {"Castle", kCastleMenu, CastleDealShown},
                       {"Calculation", kCalculationMenu, CalculationDealShown},
                       {"Nestor", kNestorMenu, NestorDealShown},
                       {"Storehouse", kStorehouseMenu, StorehouseDealShown}};

std::optional<KeyCost> KorvaneDeal(PtyTerminal& term, const Game& game, bool sound) {
  if (!OpenGameMenu(term, game.menu, sound)) return std::nullopt;
  term.WaitQuiet(kSettle);
  const size_t before = term.bytes_received();
  const auto start = Clock::now();
  term.Send("p");
  return AwaitScreen(term, start, before, [&] { return game.dealt(term); }, kSettle,
                     Millis(30000));
}

// Play Game from Klondike's menu to the whole deal on the screen.
bool KorvaneDeal(PtyTerminal& term, bool sound) {
  return KorvaneDeal(term, kGames[0], sound).has_value();
}

struct PileMove {
  double bytes = NAN;
  double floor = NAN;
};

// Korvane's pile p (letter A..G) at column 11p - 9.
int KorvanePileColumn(int pile) { return 11 * pile - 9; }

// The pile move of the first seed whose deal has one: the source's letter (its choice shows,
// whatever it looks like, once output stops) and the destination's, until the card lies there.
PileMove KorvanePileMove(const Korvane& k, bool mono) {
  for (uint64_t seed = kSeed; seed < kSeed + 30; ++seed) {
    PtyTerminal term(k.Launch(mono, seed));
    if (!KorvaneDeal(term, false)) {
      Trouble("korvane: no Klondike deal", term);
      return {};
    }
    int from = 0, to = 0;
    if (!FindPileMove(term, KorvanePileColumn, from, to)) continue;
    const ScreenImage s0 = pty::Snapshot(term);
    const std::string card = term.Text(9 + from, KorvanePileColumn(from), 10);
    const auto choice = KeyToSettled(term, std::string(1, char('A' + from - 1)));
    const ScreenImage s1 = pty::Snapshot(term);
    const auto place = KeyToScreen(term, std::string(1, char('A' + to - 1)), [&] {
      return term.Text(10 + to, KorvanePileColumn(to), 10) == card;
    }, kSettle);
    if (!choice || !place) {
      Trouble("korvane: the pile move did not show", term);
      return {};
    }
    return {choice->bytes + place->bytes, Floor(s0, s1) + Floor(s1, pty::Snapshot(term))};
  }
  return {};
}

// ---- tty-solitaire -------------------------------------------------------------------------

std::string FindPeer() {
  for (const char* path : {"/usr/games/tty-solitaire", "/usr/games/ttysolitaire"})
    if (access(path, X_OK) == 0) return path;
  // Debian installs it as ttysolitaire; look for either name on PATH.
  if (const char* path = getenv("PATH")) {
    std::string dirs = path;
    for (size_t at = 0; at <= dirs.size();) {
      const size_t end = std::min(dirs.find(':', at), dirs.size());
      for (const char* name : {"tty-solitaire", "ttysolitaire"}) {
        const fs::path candidate = fs::path(dirs.substr(at, end - at)) / name;
        if (end > at && access(candidate.c_str(), X_OK) == 0) return candidate;
      }
      at = end + 1;
    }
  }
  return {};
}

// The peer's screen places: its welcome screen, and its seven piles, 8 columns apart from
// column 2, pile p's face-up card on row 9 + p after the deal; its cursor is a '*' (a card
// chosen: '@') under the pile it is on.
constexpr int PeerPileColumn(int pile) { return 8 * pile - 6; }
bool PeerWelcomeShown(const PtyTerminal& t) {
  return t.ScreenText().find("Press the space bar to play") != std::string::npos;
}
bool PeerDealShown(const PtyTerminal& t) {
  int rank = 0;
  bool red = false;
  return ReadIndex(t, 16, PeerPileColumn(7), rank, red);
}
// The column of the peer's cursor on the table below the top row, or 0.
int PeerCursorColumn(const PtyTerminal& t, bool chosen = false) {
  for (int r = 10; r <= t.rows(); ++r) {
    const std::string row = t.Row(r);
    const size_t at = row.find(chosen ? '@' : '*');
    if (at != std::string::npos) {
      int column = 1;  // cells, not bytes: the row holds multi-byte glyphs before it
      for (size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
      return column;
    }
  }
  return 0;
}
int PeerCursorPile(const PtyTerminal& t, bool chosen = false) {
  const int column = PeerCursorColumn(t, chosen);
  return column ? (column + 6 - 3) / 8 : 0;
}

struct Peer {
  std::string program;
  fs::path home;
  explicit Peer(std::string path) : program(std::move(path)) {
    std::string pattern = (fs::temp_directory_path() / "korvane-peer-XXXXXX").string();
    if (mkdtemp(pattern.data())) home = pattern;
  }
  ~Peer() {
    std::error_code ignored;
    if (!home.empty()) fs::remove_all(home, ignored);
  }
  pty::Launch Launch() const {
    pty::Launch launch;
    launch.program = program;
    launch.env = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", std::string("TERM=") + kTerm,
                  "HOME=" + home.string()};
    launch.cwd = home.string();
    launch.rows = kPeerRows;
    return launch;
  }
};

// From start-up to the deal with the cursor on the first pile of the table.
bool PeerDeal(PtyTerminal& term) {
  if (!term.WaitFor([&] { return PeerWelcomeShown(term); })) return false;
  term.WaitQuiet(kSettle);
  if (!KeyToScreen(term, " ", [&] { return PeerDealShown(term); }, kSettle)) return false;
  return KeyToScreen(term, "j", [&] { return PeerCursorPile(term) == 1; }, kSettle).has_value();
}

// The key that moves the cursor along the piles, there and back: l six times, h six times.
std::string PeerSweepKey(int i) { return (i / 6) % 2 == 0 ? "l" : "h"; }
int PeerSweepPile(int i) { return (i / 6) % 2 == 0 ? 2 + i % 6 : 6 - i % 6; }

PileMove PeerPileMove(const Peer& peer) {
  // Its deals are random: new games until one allows a move between two piles.
  for (int attempt = 0; attempt < 40; ++attempt) {
    PtyTerminal term(peer.Launch());
    if (!PeerDeal(term)) {
      Trouble("tty-solitaire: no deal", term);
      return {};
    }
    int from = 0, to = 0;
    if (!FindPileMove(term, PeerPileColumn, from, to)) continue;
    auto go_to = [&](int pile, bool chosen) {
      while (PeerCursorPile(term, chosen) != pile) {
        const int at = PeerCursorPile(term, chosen);
        if (!KeyToScreen(term, at < pile ? "l" : "h", [&] {
              return PeerCursorPile(term, chosen) == (at < pile ? at + 1 : at - 1);
            }, kSettle))
          return false;
      }
      return true;
    };
    if (!go_to(from, false)) return {};
    const std::string card = term.Text(9 + from, PeerPileColumn(from), 3);
    const ScreenImage s0 = pty::Snapshot(term);
    const auto choice = KeyToScreen(term, " ", [&] { return PeerCursorColumn(term, true) != 0; },
                                    kSettle);
    const ScreenImage s1 = pty::Snapshot(term);
    if (!choice || !go_to(to, true)) return {};
    const ScreenImage s2 = pty::Snapshot(term);
    // The card lands a row below the destination's face-up card.
    const auto place = KeyToScreen(term, " ", [&] {
      return PeerCursorColumn(term) != 0 && term.Text(10 + to, PeerPileColumn(to), 3) == card;
    }, kSettle);
    if (!place) {
      Trouble("tty-solitaire: the pile move did not show", term);
      return {};
    }
    return {choice->bytes + place->bytes, Floor(s0, s1) + Floor(s2, pty::Snapshot(term))};
  }
  return {};
}

// ---- The figures ---------------------------------------------------------------------------

struct Figures {
  Idle menu_idle, game_idle;            // the silent sink
  Idle null_menu_idle, null_game_idle;  // ALSA's null device open, the game's tones over
  std::vector<double> key_ms_silent;    // sound off, each key once the last one's screen settled
  // Keys kTypingGap apart: sound off, and sound on with the silent sink and with ALSA's null
  // device.
  std::vector<double> typed_ms_off, typed_ms_sink, typed_ms_null;
  // A held key: from the last key to its finished screen.
  double held_ms_off = NAN, held_ms_sink = NAN, held_ms_null = NAN;
  // Play after the sound has come to rest, to the tone's first frame written (ALSA's null
  // device, this process).
  struct FirstTone {
    std::vector<double> first_frame_ms, next_text_wait_ms;
  } null_first_tone, real_time_first_tone;
  double deal_ms_on[std::size(kGames)], deal_ms_off[std::size(kGames)];
  std::vector<double> turn_ms_on, turn_ms_off;  // Storehouse's stock turn (Q)
  double start_ms = NAN;
  double start_bytes = NAN, start_floor = NAN;
  Repaint repaint, resize;
  PileMove pile_move;
  double bar_bytes = NAN, bar_floor = NAN;
  double held_bytes = NAN;
  double peak_rss_kb = NAN;
};

// Start-up to the first whole screen, the median of a few; the bytes and floor of the first.
void MeasureStartUp(const std::function<pty::Launch()>& launch,
                    const std::function<bool(const PtyTerminal&)>& shown, Figures& f) {
  std::vector<double> times;
  for (int i = 0; i < kStartUps; ++i) {
    std::unique_ptr<PtyTerminal> term;
    const auto first = SpawnToScreen(launch(), shown, term);
    if (!first) return;
    times.push_back(first->ms);
    if (i == 0) {
      f.start_bytes = first->bytes;
      f.start_floor = StartUpFloor(pty::Snapshot(*term));
    }
  }
  f.start_ms = Median(times);
}

// The floor of start-up time: a process that writes the floor's bytes of the same first
// screen at once (cat of a file), to the same screen on the emulator. The pty leaves output
// processing on (a newline would come out as CR LF), so these bytes move down without one.
double StartUpTimeFloor(const pty::Launch& korvane) {
  PtyTerminal term(korvane);
  if (!term.WaitFor([&] { return MainMenuShown(term); })) return NAN;
  term.WaitQuiet(kSettle);
  const ScreenImage screen = pty::Snapshot(term);
  pty::TerminalCodes codes = Codes();
  codes.down1.clear();
  const std::string bytes = codes.enter_alt_screen + pty::FewestBytesFromClear(screen, codes);
  const fs::path file = fs::temp_directory_path() / ("korvane-floor-" + std::to_string(getpid()));
  std::ofstream(file, std::ios::binary) << bytes;
  pty::Launch cat;
  cat.program = "/bin/cat";
  cat.args = {file.string()};
  cat.env = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
  std::vector<double> times;
  for (int i = 0; i < kStartUps; ++i) {
    std::unique_ptr<PtyTerminal> writer;
    const auto shown = SpawnToScreen(cat, MainMenuShown, writer);
    if (!shown) continue;
    times.push_back(shown->ms);
    // The floor's bytes are a real update: the emulator shows korvane's screen from them.
    const std::string differ = pty::ScreenDifference(screen, pty::Snapshot(*writer));
    if (!differ.empty()) std::printf("warning: the floor's screen differs at %s\n", differ.c_str());
  }
  fs::remove(file);
  return times.empty() ? NAN : Median(times);
}

// In-game keys: the stock's cards turned (Q) and moved to the discard pile (X), each key
// timed to its finished screen (the card or the count that must show, then output quiet) and
// sent no sooner than `gap` after the one before.
void KorvaneGameKeys(PtyTerminal& term, std::vector<double>& ms, Millis gap = Millis(0)) {
  auto next = Clock::now();
  const auto key = [&](std::string_view input, const std::function<bool()>& shown) {
    PumpUntil(term, next);
    next = Clock::now() + gap;
    const auto cost = KeyToScreen(term, input, shown);
    if (cost) ms.push_back(cost->ms);
    return cost.has_value();
  };
  for (int count = 23; count >= 1; --count) {
    if (!key("Q", [&] { return term.Text(2, 2, 1) != "┌"; }) ||
        !key("X", [&] { return StockCountShown(term, count); })) {
      Trouble("korvane: the stock's card did not turn or move", term);
      return;
    }
  }
}

// The same keys as a held key sends them (Q and X in turn, 30 a second, the screens not
// awaited) through the whole stock: the time from the last key to its finished screen.
double KorvaneHeldGameKeys(PtyTerminal& term) {
  constexpr int kKeys = 46;  // 23 cards
  term.WaitQuiet(kSettle);
  auto next = Clock::now();
  for (int i = 0; i + 1 < kKeys; ++i) {
    term.Send(i % 2 == 0 ? "Q" : "X");
    next += kHeldKeyPeriod;
    PumpUntil(term, next);
  }
  const size_t before = term.bytes_received();
  const auto start = Clock::now();
  term.Send("X");
  const auto last =
      AwaitScreen(term, start, before, [&] { return StockCountShown(term, 1); }, kKeyQuiet);
  if (!last) Trouble("korvane: the held keys did not end on the stock's last card", term);
  return last ? last->ms : NAN;
}

// A run of Klondike dealt with sound on (or off), for the figures of one audio setting.
std::unique_ptr<PtyTerminal> KlondikeRun(const Korvane& k, const std::string& audio, bool sound) {
  auto term = std::make_unique<PtyTerminal>(k.Launch(false, kSeed, audio));
  if (!KorvaneDeal(*term, sound)) {
    Trouble("korvane: no Klondike deal (KORVANE_AUDIO=" + audio + ")", *term);
    return nullptr;
  }
  return term;
}

// Each game's deal, the median of a few runs: sound on (ALSA's null device, whose tones pace
// the deal) and off.
void MeasureDeals(const Korvane& k, Figures& f) {
  for (std::size_t g = 0; g < std::size(kGames); ++g) {
    for (const bool sound : {true, false}) {
      std::vector<double> ms;
      for (int run = 0; run < kDeals; ++run) {
        PtyTerminal term(k.Launch(false, kSeed, sound ? kAlsaNull : kSilentSink));
        const auto deal = KorvaneDeal(term, kGames[g], sound);
        if (!deal) {
          Trouble(std::string("korvane: no ") + kGames[g].name + " deal", term);
          break;
        }
        ms.push_back(deal->ms);
      }
      (sound ? f.deal_ms_on : f.deal_ms_off)[g] = ms.empty() ? NAN : Median(ms);
    }
  }
}

// Storehouse's stock turn: Q, timed to the turned card's finished screen, then X to lay it on
// the discard pile; keys typed, sound on (ALSA's null device) or off.
void MeasureStockTurn(const Korvane& k, bool sound, std::vector<double>& ms) {
  const Game& storehouse = kGames[4];
  PtyTerminal term(k.Launch(false, kSeed, sound ? kAlsaNull : kSilentSink));
  if (!KorvaneDeal(term, storehouse, sound)) {
    Trouble("korvane: no Storehouse deal", term);
    return;
  }
  auto next = Clock::now();
  for (int count = 30; count >= 16; --count) {
    PumpUntil(term, next);
    const auto turn = KeyToScreen(term, "Q", [&] { return StorehouseStockCardTurned(term); });
    next = Clock::now() + kTypingGap;
    PumpUntil(term, next);
    const auto discard =
        KeyToScreen(term, "X", [&] { return StorehouseStockCountShown(term, count); });
    next = Clock::now() + kTypingGap;
    if (!turn || !discard) {
      Trouble("korvane: the Storehouse stock's card did not turn or move", term);
      return;
    }
    ms.push_back(turn->ms);
  }
}

// ---- The first tone after a rest, in this process ----------------------------------------

// libasound's snd_pcm_writei, watched: when the first sounding frame since the last reset
// was handed to ALSA.
struct WriteWatch {
  static inline decltype(&snd_pcm_writei) write = nullptr;
  static inline std::atomic<int64_t> first_sound_ns{0};

  static snd_pcm_sframes_t Write(snd_pcm_t* pcm, const void* buffer, snd_pcm_uframes_t size) {
    const auto* frames = static_cast<const int16_t*>(buffer);
    if (first_sound_ns.load() == 0 &&
        std::any_of(frames, frames + size, [](int16_t f) { return f != 0; })) {
      first_sound_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           Clock::now().time_since_epoch()).count();
      first_sound_ns.notify_all();
    }
    return write(pcm, buffer, size);
  }
};

// The program's own tone player and ALSA sink on a device: a key's tone ("L64A") played once
// the sound has rested, timed from Play to its first sounding frame written, and the wait of
// the next text (a second "L64A" at once) for it to have sounded.
void MeasureFirstTone(const platform::AlsaLibrary& alsa, const std::string& device,
                      Figures::FirstTone& out) {
  platform::AlsaLibrary watched = alsa;
  WriteWatch::write = alsa.pcm_writei;
  watched.pcm_writei = WriteWatch::Write;
  platform::SystemClock clock;
  std::unique_ptr<platform::AlsaSink> sink = platform::AlsaSink::Open(clock, device, watched);
  if (!sink) return;
  platform::MusicPlayer player(std::move(sink));
  for (int i = 0; i < 40; ++i) {
    clock.SleepMicroseconds(std::chrono::microseconds(kAfterRest).count());
    WriteWatch::first_sound_ns = 0;
    const auto start = Clock::now();
    player.Play("L64A");
    WriteWatch::first_sound_ns.wait(0);
    const int64_t start_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    out.first_frame_ms.push_back(
        static_cast<double>(WriteWatch::first_sound_ns.load() - start_ns) / 1e6);
    const auto next = Clock::now();
    player.Play("L64A");
    out.next_text_wait_ms.push_back(Seconds(Clock::now() - next) * 1e3);
  }
}

// On ALSA's null device, and on a stand-in stream that plays in real time as a sound card
// does (the tests' fake, with a 60 ms buffer of 15 ms periods, as the null device gives).
void MeasureFirstTones(Figures& f) {
  if (const platform::AlsaLibrary* alsa = platform::LoadAlsaLibrary())
    MeasureFirstTone(*alsa, kAlsaNull, f.null_first_tone);
  testing::FakePcm stream;
  MeasureFirstTone(stream.library(), "real-time", f.real_time_first_tone);
}

Figures MeasureKorvane(const Korvane& k, bool mono) {
  Figures f;
  MeasureStartUp([&] { return k.Launch(mono); }, MainMenuShown, f);
  {
    PtyTerminal term(k.Launch(mono));
    if (!term.WaitFor([&] { return MainMenuShown(term) && BarRow(term) != 0; })) {
      Trouble("korvane: no main menu with its bar", term);
      return f;
    }
    if (!mono) f.menu_idle = MeasureIdle(term);
    term.WaitQuiet(kSettle);
    std::vector<double> bytes, floors;
    for (int i = 0; i < 12; ++i) {
      const ScreenImage before = pty::Snapshot(term);
      const int row = BarRow(term);
      const auto move = KeyToScreen(term, pty::keys::kDown, [&] {
        return BarRow(term) != 0 && BarRow(term) != row;
      }, kSettle);
      if (!move) {
        Trouble("korvane: the bar did not move", term);
        break;
      }
      bytes.push_back(move->bytes);
      floors.push_back(Floor(before, pty::Snapshot(term)));
    }
    f.bar_bytes = Median(bytes);
    f.bar_floor = Median(floors);
    f.held_bytes = BytesPerHeldKey(term, [](int) { return std::string(pty::keys::kDown); });
  }
  f.pile_move = KorvanePileMove(k, mono);
  {
    PtyTerminal term(k.Launch(mono));
    if (!KorvaneDeal(term, false)) {
      Trouble("korvane: no Klondike deal", term);
      return f;
    }
    f.repaint = MeasureRepaint(term);
    f.resize = MeasureResizeBack(term);
    if (mono) return f;
    f.game_idle = MeasureIdle(term);
    KorvaneGameKeys(term, f.key_ms_silent);
  }
  {
    // A sound device open: idle in the menu, then in the game once the deal's tones are over.
    PtyTerminal term(k.Launch(false, kSeed, kAlsaNull));
    if (term.WaitFor([&] { return MainMenuShown(term); })) f.null_menu_idle = MeasureIdle(term);
    if (KorvaneDeal(term, true)) {
      f.null_game_idle = MeasureIdle(term);
      KorvaneGameKeys(term, f.typed_ms_null, kTypingGap);
      f.peak_rss_kb = ReadProcessCounters(term.pid()).peak_rss_kb;
    } else {
      Trouble("korvane: no Klondike deal on ALSA's null device", term);
    }
  }
  if (auto term = KlondikeRun(k, kSilentSink, false))
    KorvaneGameKeys(*term, f.typed_ms_off, kTypingGap);
  if (auto term = KlondikeRun(k, kSilentSink, true))
    KorvaneGameKeys(*term, f.typed_ms_sink, kTypingGap);
  if (auto term = KlondikeRun(k, kSilentSink, false)) f.held_ms_off = KorvaneHeldGameKeys(*term);
  if (auto term = KlondikeRun(k, kSilentSink, true)) f.held_ms_sink = KorvaneHeldGameKeys(*term);
  if (auto term = KlondikeRun(k, kAlsaNull, true)) f.held_ms_null = KorvaneHeldGameKeys(*term);
  MeasureFirstTones(f);
  MeasureDeals(k, f);
  MeasureStockTurn(k, true, f.turn_ms_on);
  MeasureStockTurn(k, false, f.turn_ms_off);
  return f;
}

Figures MeasurePeer(const Peer& peer) {
  Figures f;
  MeasureStartUp([&] { return peer.Launch(); }, PeerWelcomeShown, f);
  {
    PtyTerminal term(peer.Launch());
    if (!term.WaitFor([&] { return PeerWelcomeShown(term); })) return f;
    f.menu_idle = MeasureIdle(term);
  }
  PtyTerminal term(peer.Launch());
  if (!PeerDeal(term)) {
    Trouble("tty-solitaire: no deal", term);
    return f;
  }
  f.game_idle = MeasureIdle(term);
  // Its cursor along the piles stands for the bar of a menu, and for an in-game key.
  std::vector<double> bytes, floors;
  for (int i = 0; i < 48; ++i) {
    const ScreenImage before = pty::Snapshot(term);
    const int pile = PeerSweepPile(i);
    const auto move =
        KeyToScreen(term, PeerSweepKey(i), [&] { return PeerCursorPile(term) == pile; });
    if (!move) {
      Trouble("tty-solitaire: the cursor did not move", term);
      break;
    }
    f.key_ms_silent.push_back(move->ms);
    bytes.push_back(move->bytes);
    floors.push_back(Floor(before, pty::Snapshot(term)));
  }
  f.bar_bytes = Median(bytes);
  f.bar_floor = Median(floors);
  f.held_bytes = BytesPerHeldKey(term, PeerSweepKey);
  f.repaint = MeasureRepaint(term);
  f.resize = MeasureResizeBack(term);
  f.peak_rss_kb = ReadProcessCounters(term.pid()).peak_rss_kb;
  f.pile_move = PeerPileMove(peer);
  return f;
}

// ---- The table -----------------------------------------------------------------------------

std::string Number(double v, int decimals = 0) {
  if (std::isnan(v)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

std::string Ratio(double a, double b, const char* of = "") {
  if (std::isnan(a) || std::isnan(b) || b == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx%s", a / b, of);
  return text;
}

void Row(const std::string& figure, const std::string& korvane, const std::string& peer,
         const std::string& floor, const std::string& ratio) {
  std::printf("%-46s %14s %14s %10s %9s\n", figure.c_str(), korvane.c_str(), peer.c_str(),
              floor.c_str(), ratio.c_str());
}

bool SoundDevicePresent() {
  std::ifstream cards("/proc/asound/cards");
  std::string line;
  return fs::exists("/dev/snd") && std::getline(cards, line) &&
         line.find("no soundcards") == std::string::npos;
}

int Run() {
  Korvane korvane;
  const std::string peer_path = FindPeer();
  std::printf("Korvane side by side with tty-solitaire: TERM=%s, korvane at 80 x 25", kTerm);
  if (!peer_path.empty())
    std::printf(", %s at 80 x %d (its least)\n", peer_path.c_str(), kPeerRows);
  else
    std::printf("\ntty-solitaire is not installed (/usr/games/tty-solitaire, or tty-solitaire or "
                "ttysolitaire on PATH): its column is skipped. apt-get install tty-solitaire\n");
  std::printf("Sound on runs both the silent sink (KORVANE_AUDIO=none) and ALSA's null device "
              "(KORVANE_AUDIO=null), which is\nopened and fed as a sound card is%s.\n",
              SoundDevicePresent() ? "" : "; this machine has no sound card");
  std::fflush(stdout);

  const Figures k = MeasureKorvane(korvane, false);
  const Figures m = MeasureKorvane(korvane, true);
  std::optional<Peer> peer;
  Figures p;
  if (!peer_path.empty()) {
    peer.emplace(peer_path);
    p = MeasurePeer(*peer);
  }
  const double start_floor_ms = StartUpTimeFloor(korvane.Launch(false));
  const bool have_peer = peer.has_value();
  auto peer_value = [&](double v, int decimals = 0) {
    return have_peer ? Number(v, decimals) : std::string("skipped");
  };

  std::printf("\n");
  Row("Figure", "korvane", "tty-solitaire", "floor", "ratio");
  Row("wake-ups per second idle, menu", Number(k.menu_idle.wakeups_per_s, 1),
      peer_value(p.menu_idle.wakeups_per_s, 1), "0", "");
  Row("wake-ups per second idle, game", Number(k.game_idle.wakeups_per_s, 1),
      peer_value(p.game_idle.wakeups_per_s, 1), "0", "");
  Row("idle CPU, % of a core, menu", Number(k.menu_idle.cpu_pct, 2),
      peer_value(p.menu_idle.cpu_pct, 2), "0", "");
  Row("idle CPU, % of a core, game", Number(k.game_idle.cpu_pct, 2),
      peer_value(p.game_idle.cpu_pct, 2), "0", "");
  const std::string no_sound = have_peer ? "no sound" : "skipped";
  Row("wake-ups per second idle, menu, ALSA null", Number(k.null_menu_idle.wakeups_per_s, 1),
      no_sound, "0", "");
  Row("wake-ups per second idle, game, ALSA null", Number(k.null_game_idle.wakeups_per_s, 1),
      no_sound, "0", "");
  Row("idle CPU, % of a core, menu, ALSA null", Number(k.null_menu_idle.cpu_pct, 2), no_sound,
      "0", "");
  Row("idle CPU, % of a core, game, ALSA null", Number(k.null_game_idle.cpu_pct, 2), no_sound,
      "0", "");
  Row("Play after rest (korvane's sink, in-process)", "", "", "", "");
  const auto first_tone_rows = [&](const std::string& device, const Figures::FirstTone& t) {
    Row("  " + device + ": first frame written, ms", "", "", "", "");
    Row("    median (" + std::to_string(t.first_frame_ms.size()) + " tones)",
        Number(Median(t.first_frame_ms), 3), no_sound, "", "");
    Row("    p99", Number(Percentile(t.first_frame_ms, 0.99), 3), "", "", "");
    Row("  " + device + ": next text's wait, ms", "", "", "", "");
    Row("    median", Number(Median(t.next_text_wait_ms), 2), "", "", "");
    Row("    p99", Number(Percentile(t.next_text_wait_ms, 0.99), 2), "", "", "");
  };
  first_tone_rows("ALSA null", k.null_first_tone);
  first_tone_rows("real-time stream", k.real_time_first_tone);
  const auto typed_rows = [&](const std::string& what, const std::vector<double>& ms) {
    Row("  " + what + ", median", Number(Median(ms), 2), "", "", "");
    Row("  " + what + ", p99 (" + std::to_string(ms.size()) + " keys)",
        Number(Percentile(ms, 0.99), 2), "", "", "");
  };
  Row("in-game key to finished screen, keys typed", "", "", "", "");
  Row("  (100 ms apart or more), ms", "", "", "", "");
  typed_rows("sound off", k.typed_ms_off);
  typed_rows("sound on, silent sink", k.typed_ms_sink);
  typed_rows("sound on, ALSA null", k.typed_ms_null);
  Row("in-game key held (30/s), last key to its", "", "", "", "");
  Row("  finished screen, ms: sound off", Number(k.held_ms_off, 2), "", "", "");
  Row("  sound on, silent sink", Number(k.held_ms_sink, 2), "", "", "");
  Row("  sound on, ALSA null", Number(k.held_ms_null, 2), "", "", "");
  Row("deal, Play Game to its last byte, ms", "sound on", "sound off", "", "");
  for (std::size_t g = 0; g < std::size(kGames); ++g)
    Row(std::string("  ") + kGames[g].name, Number(k.deal_ms_on[g], 1),
        Number(k.deal_ms_off[g], 1), "", "");
  Row("Storehouse stock turn (Q), typed, ms", "sound on", "sound off", "", "");
  Row("  median", Number(Median(k.turn_ms_on), 2), Number(Median(k.turn_ms_off), 2), "", "");
  Row("  p99 (" + std::to_string(k.turn_ms_on.size()) + ", " +
          std::to_string(k.turn_ms_off.size()) + " keys)",
      Number(Percentile(k.turn_ms_on, 0.99), 2), Number(Percentile(k.turn_ms_off, 0.99), 2), "",
      "");
  Row("in-game key to finished screen, sound off,", "", "", "", "");
  Row("  each key once the last one's has settled, ms", "", "", "", "");
  Row("  median", Number(Median(k.key_ms_silent), 2), peer_value(Median(p.key_ms_silent), 2), "",
      Ratio(Median(k.key_ms_silent), Median(p.key_ms_silent), " peer"));
  Row("  p99 (" + std::to_string(k.key_ms_silent.size()) + ", " +
          std::to_string(p.key_ms_silent.size()) + " keys)",
      Number(Percentile(k.key_ms_silent, 0.99), 2),
      peer_value(Percentile(p.key_ms_silent, 0.99), 2), "", "");
  auto bytes_row = [&](const std::string& name, double kv, double pv, double floor, bool mono) {
    Row(name, Number(kv), mono ? "-" : peer_value(pv), Number(floor), Ratio(kv, floor));
  };
  for (const Figures* f : {&k, &m}) {
    const bool mono = f == &m;
    const std::string tag = mono ? " (/M)" : "";
    bytes_row("bytes, full repaint (SIGWINCH, same size)" + tag, f->repaint.bytes,
              p.repaint.bytes, f->repaint.floor, mono);
    bytes_row("bytes, resize back from one row more" + tag, f->resize.bytes, p.resize.bytes,
              f->resize.floor, mono);
    bytes_row("bytes at start-up, first full screen" + tag, f->start_bytes, p.start_bytes,
              f->start_floor, mono);
    bytes_row("bytes, pile-to-pile move (select + place)" + tag, f->pile_move.bytes,
              p.pile_move.bytes, f->pile_move.floor, mono);
    bytes_row("bytes per menu bar move" + tag, f->bar_bytes, p.bar_bytes, f->bar_floor, mono);
    Row("bytes per key while a key is held (30/s)" + tag, Number(f->held_bytes),
        mono ? "-" : peer_value(p.held_bytes), "", "");
  }
  Row("start-up to first complete screen, ms", Number(k.start_ms, 2), peer_value(p.start_ms, 2),
      Number(start_floor_ms, 2), Ratio(k.start_ms, p.start_ms, " peer"));
  Row("peak RSS, MB", Number(k.peak_rss_kb / 1024, 1), peer_value(p.peak_rss_kb / 1024, 1), "",
      "");
  std::printf(
      "\nFloors are for korvane's own change, from the emulator's screens before and after;\n"
      "a floor ratio near 1 means near the fewest bytes, near 2 a repaint sent twice.\n"
      "Idle: %d s with the screen settled; wake-ups are voluntary context switches and CPU the\n"
      "run time of schedstat, both over all threads; ALSA null: the figures a player with a\n"
      "sound card pays, its feeder thread included (menu: no tone yet; game: after the deal's\n"
      "tones). Keys: from the key sent to the last byte of its update, once the screen shows\n"
      "its effect; Klondike's stock turned (Q) and laid on the discard pile (X). Typed keys come\n"
      "%d ms apart or more, so that each key's 1/64 tone (31 ms) is over when the next comes\n"
      "and the figure is the sound path's own; a held key's come 33 ms apart, just after the\n"
      "last one's tone. ALSA null: the tones are written to a device; with the silent sink they\n"
      "only keep their time. Play after rest: korvane's own tone player and ALSA sink in this\n"
      "process, on ALSA's null device and on a stand-in stream that plays in real time (the\n"
      "tests' fake): a key's tone %d ms after the last, from Play to its first sounding frame\n"
      "handed to snd_pcm_writei, and a second text's wait for it to have sounded (its 31 ms,\n"
      "and the silence queued ahead of it or that the stream starts with). Deals: the median of\n"
      "%d runs, sound on with ALSA's null device, whose tones pace the deal. Storehouse's stock\n"
      "turn: Q to the turned card's finished screen, then X lays it on the discard pile; typed.\n"
      "Peer: its cursor moving between piles stands for the bar move, the in-game key and the\n"
      "held key (l and h in turn); its bytes for the pile move leave out the cursor moves, and\n"
      "its deals are random, so that figure changes from run to run.\n",
      static_cast<int>(kIdleWindow.count()), static_cast<int>(kTypingGap.count()),
      static_cast<int>(kAfterRest.count()), kDeals);
  return 0;
}

}  // namespace
}  // namespace korvane::bench

int main() { return korvane::bench::Run(); }
