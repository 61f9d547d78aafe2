#include "host/terminal/terminal_console.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "pc/cp437.h"
#include "host/terminal/escape_filter.h"
#include "host/terminal/final_screen.h"
#include "host/terminal/glyph_fallback.h"
#include "host/terminal/kept_capabilities.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/mouse_report.h"
#include "host/terminal/mouse_setting.h"
#include "host/terminal/palette.h"
#include "host/terminal/frame_cells.h"
#include "host/terminal/screen_log.h"
#include "host/terminal/screen_writer.h"
#include "host/terminal/size_notice.h"
#include "host/terminal/terminal_strings.h"
#include "host/terminal/terminal_type.h"

namespace korvane::platform {
namespace {

// Focus reports (1004) go with the pointer's: a terminal that loses the focus reports no
// release any more.
constexpr std::string_view kMouseOn = "\033[?1003h\033[?1006h\033[?1004h";
constexpr std::string_view kMouseOff =
    "\033[?1003l\033[?1006l\033[?1002l\033[?1000l\033[?1004l";
constexpr int kBlinkHalfPeriodMs = 267;  // the CGA blinks at about 1.9 Hz
// The rest of an escape sequence comes in one burst; after this long without it, what was
// held is dropped and the next characters are keys again.
constexpr int kSequenceGapMs = 100;
constexpr int kResizeGraceMs = 300;  // how long a terminal asked to grow is given

// Signal handlers can reach only static storage, so what they need lives here; there is
// one terminal session at a time (OpenTerminalConsole refuses a second).
struct SignalShared {
  bool in_use = false;
  int wake_read = -1;
  int wake_write = -1;
  volatile sig_atomic_t terminate_signal = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t stop_requested = 0;
  termios saved_modes{};
  bool have_saved_modes = false;
  char restore[512] = {};
  size_t restore_length = 0;
};
SignalShared g_shared;

// Signals whose default action ends the program end it in order instead: the handler only
// notes them, and the next poll ends the run through the usual way out, which restores the
// terminal and leaves the last screen. The real-time signals join them at run time.
constexpr int kTerminateSignals[] = {SIGINT,    SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
                                     SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
                                     SIGPWR,    SIGSTKFLT, SIGXCPU};
// Faults: the terminal is restored from prepared bytes, then the default action runs.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};
// A broken pipe or a file grown past its limit is an error of that write, not an end.
constexpr int kWriteErrorSignals[] = {SIGPIPE, SIGXFSZ};

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone: nothing more to do
    data += n;
    length -= size_t(n);
  }
}
void WriteAll(std::string_view text) { WriteAll(STDOUT_FILENO, text.data(), text.size()); }

void Wake() {
  const int saved_errno = errno;
  if (g_shared.wake_write >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(g_shared.wake_write, &byte, 1);
  }
  errno = saved_errno;
}

void OnTerminate(int signal_number) {
  g_shared.terminate_signal = signal_number;
  Wake();
}

void OnWindowChange(int) {
  g_shared.resized = 1;
  Wake();
}

// A stop request (kill -TSTP, or Ctrl+Z, which raw mode delivers as a key) is served by the
// next poll, which hands the terminal back before the program stops.
void OnStop(int) {
  g_shared.stop_requested = 1;
  Wake();
}

void OnCrash(int signal_number) {
  // Only async-signal-safe calls: the bytes were prepared when the session opened.
  WriteAll(STDOUT_FILENO, g_shared.restore, g_shared.restore_length);
  if (g_shared.have_saved_modes) tcsetattr(STDIN_FILENO, TCSANOW, &g_shared.saved_modes);
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

bool ValidString(const char* s) { return s != nullptr && s != reinterpret_cast<char*>(-1) && *s; }

std::string Capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return ValidString(s) ? std::string(s) : std::string();
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool BlinkOn(int64_t now_ms) { return (now_ms / kBlinkHalfPeriodMs) % 2 == 0; }

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool EnvironmentNamesLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// The plain C locale is what containers and scripts fall back to, not a choice of encoding.
bool LocaleIsPlainC() {
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  return name && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0);
}

}  // namespace

struct TerminalConsole::Session {
  SCREEN* screen = nullptr;
  int colours = 0;
  bool pointer = false;
  bool suspended = false;
  bool closed = false;
  bool hangup = false;
  bool leave_chosen = false;  // Esc or q on the size notice
  int empty_reads = 0;

  Frame last;
  bool has_last = false;

  // Every code page 437 glyph as this terminal's locale can show it: the bytes to write, and
  // whether they go in the terminal's line-drawing set.
  std::array<std::string, 256> glyph_bytes;
  std::array<bool, 256> line_drawing{};
  bool utf8 = true;
  std::array<std::string, 256> plain_bytes;  // for the final screen outside UTF-8

  // Draws from what the terminal shows; ncurses only reads the keys (from a pad, whose reads
  // never refresh the screen behind the writer's back) and hands the terminal over.
  std::unique_ptr<host::ScreenWriter> writer;
  host::KeptCapabilities kept;  // what the real terminal keeps of its description
  WINDOW* input = nullptr;
  std::vector<host::ScreenCell> target;
  host::ScreenLog screen_log;  // every screen sent, for checking a terminal
  bool pointer_drawn = false;  // and where
  int pointer_row = 0, pointer_column = 0;
  bool pointer_kept = false;  // drawn, though the last frame hides it
  bool blink_on_screen = false;
  bool drawn_phase = true;
  int cursor_mode = -1;
  std::string shape_format;  // DECSCUSR where the description has it (Ss), and its reset (Se)
  std::string shape_reset;
  int cursor_shape = 0;      // the shape last sent; 0 none

  std::unordered_map<int, int> key_aliases;
  host::SgrReportParser sgr;
  host::X10ReportParser x10;
  host::EscapeFilter escapes;
  int64_t rest_awaited_since = 0;  // of an escape sequence or a pointer report
  host::PointerState pointer_state;
  // The dispositions found at start, put back when the session ends.
  std::vector<std::pair<int, struct sigaction>> previous_actions;

  ~Session() {
    if (!closed) Close(has_last ? last : Frame{});
  }

  // --- set-up -----------------------------------------------------------------------------

  bool Open(std::string& error) {
    const char* term = std::getenv("TERM");
    if (!isatty(STDIN_FILENO)) return Fail(error, "standard input is not a terminal");
    if (!isatty(STDOUT_FILENO)) return Fail(error, "standard output is not a terminal");
    if (!term || !*term) return Fail(error, "TERM is not set, so the terminal type is unknown");
    if (g_shared.in_use) return Fail(error, "the terminal is already in use by this program");

    std::setlocale(LC_ALL, "");
    // Glyphs need UTF-8; when the environment names no locale, or only the plain C one,
    // today's terminals still speak it.
    if (!LocaleIsUtf8() && (!EnvironmentNamesLocale() || LocaleIsPlainC()))
      std::setlocale(LC_CTYPE, "C.UTF-8");

    g_shared.have_saved_modes = tcgetattr(STDIN_FILENO, &g_shared.saved_modes) == 0;
    // Look at the description first, so that a refusal leaves the terminal untouched.
    if (!host::TerminalTypeUsable(term, error)) return false;

    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return Fail(error, "cannot create a pipe");
    g_shared.wake_read = fds[0];
    g_shared.wake_write = fds[1];
    // Ours first: the library installs handlers of its own only where it finds the default,
    // and those would run on a screen it has already freed once the session closes.
    InstallSignals();
    screen = newterm(nullptr, stdout, stdin);
    if (!screen) {
      RestoreSignals();
      CloseWakePipe();
      return Fail(error, std::string("cannot set up the terminal '") + term + "'");
    }
    set_term(screen);
    g_shared.in_use = true;

    raw();  // Ctrl+C, Ctrl+Z and Ctrl+S are game keys
    noecho();
    nonl();
    input = newpad(1, 1);
    if (!input) {
      endwin();
      delscreen(screen);
      screen = nullptr;
      g_shared.in_use = false;
      RestoreSignals();
      CloseWakePipe();
      return Fail(error, std::string("cannot set up the terminal '") + term + "'");
    }
    keypad(input, TRUE);
    nodelay(input, TRUE);  // waits happen in poll(), where signals can wake them
    intrflush(input, FALSE);
    // An update is never broken off for pending input: one that is, stays half drawn when
    // the input changes nothing on the screen.
    typeahead(-1);
    if (!std::getenv("ESCDELAY")) set_escdelay(25);
    if (has_colors() && start_color() == OK) {
      // Pair 0 becomes the terminal's own default colours, which a monochrome frame shows.
      use_default_colors();
      // A direct-colour description numbers colours as RGB; its first eight are still ANSI.
      colours = COLORS <= 256 ? COLORS : 8;
    }

    mouseinterval(0);
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    const host::MouseSetting mouse_setting = host::ParseMouseSetting(std::getenv("KORVANE_MOUSE"))
                                                 .value_or(host::MouseSetting::kDefault);
    const bool inside_gnu_screen = host::InsideGnuScreen(std::getenv("STY"));
    pointer = has_mouse() && host::WantsPointerReports(mouse_setting, inside_gnu_screen);
    escapes = host::EscapeFilter(/*esc_comes_with_next_key=*/inside_gnu_screen);
    if (!pointer) mousemask(0, nullptr);  // leave the terminal's own selection alone

    shape_format = Capability("Ss");
    shape_reset = Capability("Se");
    PrepareGlyphs();
    screen_log.Open(std::getenv("KORVANE_SCREEN_LOG"), {glyph_bytes, line_drawing, utf8},
                    {utf8 ? glyph_bytes : plain_bytes, {}, utf8});
    host::TerminalStrings strings = host::DescriptionStrings();
    kept = host::KeptAt(host::PlaceFromEnvironment());
    writer = std::make_unique<host::ScreenWriter>(std::move(strings), glyph_bytes, line_drawing);
    RegisterKeys();
    PrepareRestoreBytes();

    curs_set(0);
    cursor_mode = 0;
    erase();
    refresh();
    // The first frame clears again, in its commonest background.
    writer->Resize(LINES, COLS);
    if (pointer) WriteAll(kMouseOn);  // after ncurses sent its own mouse mode
    AskForFullSize();
    return true;
  }

  // A terminal smaller than the page is asked to grow (the window-size request that
  // xterm-compatible terminals honour), and given a moment to do it; one that cannot, still
  // small, gets the size notice.
  void AskForFullSize() {
    if (!TooSmall() || !kept.resize_request) return;
    WriteAll("\033[8;" + std::to_string(std::max(LINES, kRows)) + ";" +
             std::to_string(std::max(COLS, kColumns)) + "t");
    const int64_t deadline = NowMs() + kResizeGraceMs;
    for (int64_t now = NowMs(); TooSmall() && now < deadline; now = NowMs()) {
      WaitForWake(int(deadline - now));
      bool resized = false;
      FetchSizeIfOurs(resized);
    }
  }

  static bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
  }

  void RegisterKeys() {
    // The pointer prefixes are ours even where the description binds them to the library's
    // mouse reader, which loses a press that arrives together with its release and waits
    // for the rest of an older-form report without a time limit.
    for (const host::ExtraSequence& e : host::ExtraSequences()) {
      const std::string text(e.text);
      const int bound = key_defined(text.c_str());
      switch (host::ClaimFor(e, bound)) {
        case host::Claim::kDefine: define_key(text.c_str(), e.code); break;
        case host::Claim::kAlias: key_aliases.emplace(bound, e.code); break;
        case host::Claim::kLeave: break;
      }
    }
    for (const host::NamedKey& k : host::NamedKeys()) {
      const std::string text = Capability(k.capability);
      if (text.empty()) continue;
      const int bound = key_defined(text.c_str());
      if (bound == 0) define_key(text.c_str(), k.code);
      else if (bound > 0) key_aliases[bound] = k.code;
    }
  }

  // In UTF-8 every glyph is itself. Otherwise a glyph goes as its byte in the locale's
  // encoding where it has one, a frame or box glyph in the terminal's line-drawing set (the
  // library falls back to ASCII where the terminal has none), anything else as a plain
  // stand-in.
  void PrepareGlyphs() {
    utf8 = LocaleIsUtf8();
    for (int b = 0; b < 256; ++b) {
      const char32_t u = Cp437ToUnicode(uint8_t(b));
      std::string& bytes = glyph_bytes[std::size_t(b)];
      if (u < 0x20) {
        bytes = " ";
      } else if (utf8) {
        bytes = Utf8Encode(u);
      } else if (const int byte = host::LocaleByte(u); byte >= 0) {
        bytes = std::string(1, char(byte));
      } else if (const char key = host::LineDrawingKey(uint8_t(b))) {
        const chtype acs = NCURSES_ACS(key);
        bytes = std::string(1, char(acs & A_CHARTEXT));
        line_drawing[std::size_t(b)] = (acs & A_ALTCHARSET) != 0;
      } else {
        bytes = std::string(1, host::PlainStandIn(uint8_t(b)));
      }
    }
    if (!utf8) plain_bytes = host::PlainGlyphBytes();
  }

  const std::array<std::string, 256>* FinalGlyphBytes() const {
    return utf8 ? nullptr : &plain_bytes;
  }

  void PrepareRestoreBytes() {
    std::string bytes(kMouseOff);
    bytes += "\033[0m\033[?25h";
    bytes += Capability("rmacs");  // a fault in the middle of line drawing
    bytes += shape_reset;
    bytes += Capability("rmkx");
    const std::string rmcup = Capability("rmcup");
    bytes += rmcup.empty() ? std::string("\033[?1049l") : rmcup;
    g_shared.restore_length = std::min(bytes.size(), sizeof g_shared.restore);
    std::memcpy(g_shared.restore, bytes.data(), g_shared.restore_length);
  }

  // Sets a handler and keeps what was there. A signal ignored at start (nohup, a background
  // job) stays ignored unless the handler must run whatever the caller chose.
  void Take(int signal_number, void (*handler)(int), int flags, bool even_if_ignored) {
    struct sigaction previous {};
    if (sigaction(signal_number, nullptr, &previous) != 0) return;
    if (previous.sa_handler == SIG_IGN && !even_if_ignored) return;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    action.sa_flags = flags;
    if (sigaction(signal_number, &action, nullptr) == 0)
      previous_actions.emplace_back(signal_number, previous);
  }

  void InstallSignals() {
    for (const int s : kTerminateSignals) Take(s, OnTerminate, 0, false);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) Take(s, OnTerminate, 0, false);
    for (const int s : kWriteErrorSignals) Take(s, SIG_IGN, 0, true);
    for (const int s : kCrashSignals) Take(s, OnCrash, SA_RESETHAND | SA_NODEFER, true);
    Take(SIGTSTP, OnStop, SA_RESTART, false);
    Take(SIGWINCH, OnWindowChange, SA_RESTART, true);
  }

  // keep_stop_ignored: the program is closing, and a stop request stays ignored to its end.
  void RestoreSignals(bool keep_stop_ignored = false) {
    for (auto it = previous_actions.rbegin(); it != previous_actions.rend(); ++it)
      if (!(keep_stop_ignored && it->first == SIGTSTP)) sigaction(it->first, &it->second, nullptr);
    previous_actions.clear();
  }

  // From the moment the screen starts to go away a stop request is ignored: there is nothing
  // left to hand back and take again.
  void IgnoreStopRequests() {
    struct sigaction ignore {};
    sigemptyset(&ignore.sa_mask);
    ignore.sa_handler = SIG_IGN;
    for (const auto& [signal_number, previous] : previous_actions)
      if (signal_number == SIGTSTP) sigaction(SIGTSTP, &ignore, nullptr);
    g_shared.stop_requested = 0;
  }

  static void CloseWakePipe() {
    for (int* fd : {&g_shared.wake_read, &g_shared.wake_write}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }

  // --- drawing ----------------------------------------------------------------------------

  bool TooSmall() const { return LINES < kRows || COLS < kColumns; }

  // The screen: the page at the top-left, the rest black (or the default background for a
  // monochrome display, which shows no colours).
  // keep_pointer: a pointer hidden since the last frame stays where it was drawn. The system
  // hides it around its drawing after every key and shows it again before the next read, so
  // the hide takes effect only once a read waits for input, and the two fold into one frame.
  void Render(bool full, bool keep_pointer = false) {
    if (!has_last || suspended || closed || TooSmall()) return;
    if (writer->rows() != LINES || writer->columns() != COLS) writer->Resize(LINES, COLS);
    if (full) writer->Forget();
    Frame f = last;
    pointer_kept = keep_pointer && !f.mouse_cursor_visible && pointer_drawn;
    if (pointer_kept) {
      f.mouse_cursor_visible = true;
      f.mouse_row = pointer_row;
      f.mouse_column = pointer_column;
    }
    pointer_drawn = f.mouse_cursor_visible;
    pointer_row = f.mouse_row;
    pointer_column = f.mouse_column;
    const bool phase = BlinkOn(NowMs());
    const bool any_blink = host::FrameCells(f, colours, phase, LINES, COLS, target);
    blink_on_screen = any_blink;
    drawn_phase = phase;
    std::string out;
    writer->Update(target, out);
    PlaceCursor(f, out);
    screen_log.Live(target, LINES, COLS, cursor_mode, f.cursor_row - 1, f.cursor_column - 1);
    WriteAll(out);
    SendCursorShape();
  }

  void PlaceCursor(const Frame& f, std::string& out) {
    const bool on_page = f.cursor_row >= 1 && f.cursor_row <= kRows && f.cursor_column >= 1 &&
                         f.cursor_column <= kColumns;
    // A shape starting at scan line 4 or lower is the thin underline; higher up, a block.
    const int mode = f.cursor_visible && on_page ? (f.cursor_start >= 4 ? 1 : 2) : 0;
    writer->PlaceCursor(mode, f.cursor_row - 1, f.cursor_column - 1, out);
    cursor_mode = mode;
  }

  // The cursor's real shape, where the terminal can set it: a blinking underline for the
  // thin cursor, a blinking block otherwise, as the PC shows them.
  void SendCursorShape() {
    if (shape_format.empty() || cursor_mode == 0) return;
    const int shape = cursor_mode == 1 ? 3 : 1;
    if (shape == cursor_shape) return;
    const char* bytes = tiparm(shape_format.c_str(), shape);
    if (ValidString(bytes)) WriteAll(bytes);
    cursor_shape = shape;
  }

  // Hands the terminal's cursor shape back.
  void ResetCursorShape() {
    if (cursor_shape != 0) WriteAll(shape_reset);
    cursor_shape = 0;
  }

  void RedrawFully() {
    writer->Forget();
    if (has_last && !TooSmall()) Render(true);
  }

  // Drawn by the library, over whatever the writer left: plain modes first, and every cell.
  void ShowSizeNotice() {
    std::string out;
    writer->ResetModes(out);
    writer->PlaceCursor(0, 0, 0, out);
    WriteAll(out);
    writer->Forget();
    cursor_mode = 0;
    clearok(curscr, TRUE);
    erase();
    for (const host::NoticeLine& line : host::SizeNoticeLines(LINES, COLS))
      mvaddnstr(line.row, line.column, line.text.c_str(), int(line.text.size()));
    refresh();
  }

  static bool LeavesTheNotice(const ConsoleEvent& e) {
    return e.kind == ConsoleEvent::Kind::kKey && (e.key == "\033" || e.key == "q" || e.key == "Q");
  }

  // --- input ------------------------------------------------------------------------------

  bool TerminateRequested() const { return g_shared.terminate_signal != 0 || hangup; }

  // Waits for a signal (a resize) or the timeout, leaving input where it is.
  void WaitForWake(int timeout_ms) {
    pollfd fd = {g_shared.wake_read, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) return;
    char buffer[64];
    while (read(g_shared.wake_read, buffer, sizeof buffer) > 0) {
    }
  }

  // Waits for input, a signal or the timeout (-1: no limit); true when input is readable.
  bool WaitForInput(int timeout_ms) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_shared.wake_read, POLLIN, 0}};
    const int n = poll(fds, 2, timeout_ms);
    if (n <= 0) return false;
    if (fds[1].revents & POLLIN) {
      char buffer[64];
      while (read(g_shared.wake_read, buffer, sizeof buffer) > 0) {
      }
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hangup = true;
    return fds[0].revents & POLLIN;
  }

  // Past the Esc of a sequence, or the prefix of a pointer report: what follows belongs to
  // it until the gap has passed.
  bool AwaitingRest() const { return escapes.inside_sequence() || sgr.active() || x10.active(); }

  // The rest was too long in coming: what was held is dropped, and what comes next is keys.
  void DropUnfinished(std::vector<ConsoleEvent>& events) {
    sgr.Cancel();
    x10.Cancel();
    PassCharacters([&](std::u32string& out) { escapes.Interrupt(out); }, events);
  }

  // Reads everything the terminal has sent. Returns whether anything was read.
  bool Drain(std::vector<ConsoleEvent>& events, bool& resized) {
    bool consumed = false;
    if (AwaitingRest() && NowMs() - rest_awaited_since > kSequenceGapMs) DropUnfinished(events);
    for (int guard = 0; guard < 1 << 16; ++guard) {
      wint_t ch = 0;
      const int r = wget_wch(input, &ch);
      if (r == ERR) break;
      consumed = true;
      empty_reads = 0;
      if (r == KEY_CODE_YES) {
        HandleKeyCode(int(ch), events, resized);
      } else {
        HandleCharacter(char32_t(ch), events);
      }
    }
    PassCharacters([&](std::u32string& out) { escapes.EndOfInput(out); }, events);
    return consumed;
  }

  // Runs one step of the escape filter and decodes what it lets through.
  template <typename Step>
  void PassCharacters(Step step, std::vector<ConsoleEvent>& events) {
    std::u32string passed;
    const bool was_inside = escapes.inside_sequence();
    step(passed);
    if (!was_inside && escapes.inside_sequence()) rest_awaited_since = NowMs();
    for (const char32_t c : passed) PushKey(host::DecodeCharacter(c), events);
  }

  void PushKey(std::string key, std::vector<ConsoleEvent>& events) {
    if (key.empty()) return;
    std::vector<MouseEvent> lost_release;
    pointer_state.KeyArrived(NowMs(), lost_release);
    PushMouse(lost_release, events);
    // Ctrl+Z means nothing to any game or menu: it stops the program, as the shell expects.
    if (key == "\x1a") {
      g_shared.stop_requested = 1;
      Wake();
      return;
    }
    ConsoleEvent e;
    e.kind = ConsoleEvent::Kind::kKey;
    e.key = std::move(key);
    events.push_back(std::move(e));
  }

  void PushMouse(const std::vector<MouseEvent>& reports, std::vector<ConsoleEvent>& events) {
    if (!pointer) return;
    for (const MouseEvent& m : reports) {
      ConsoleEvent e;
      e.kind = ConsoleEvent::Kind::kMouse;
      e.mouse = m;
      events.push_back(e);
    }
  }

  // Feeds a character to a report in progress; false when it is no part of one.
  template <typename Parser>
  bool FeedReport(Parser& parser, char32_t ch, std::vector<ConsoleEvent>& events) {
    if (!parser.active()) return false;
    switch (parser.Feed(ch)) {
      case host::ReportStep::kMore: return true;
      case host::ReportStep::kDone: {
        std::vector<MouseEvent> reports;
        pointer_state.Apply(parser.report(), NowMs(), reports);
        PushMouse(reports, events);
        return true;
      }
      case host::ReportStep::kRejected: return false;
    }
    return false;
  }

  void HandleCharacter(char32_t ch, std::vector<ConsoleEvent>& events) {
    if (FeedReport(sgr, ch, events) || FeedReport(x10, ch, events)) return;
    PassCharacters([&](std::u32string& out) { escapes.Feed(ch, out); }, events);
  }

  void HandleKeyCode(int code, std::vector<ConsoleEvent>& events, bool& resized) {
    sgr.Cancel();
    x10.Cancel();
    PassCharacters([&](std::u32string& out) { escapes.Interrupt(out); }, events);
    if (code == KEY_RESIZE) {
      resized = true;
      return;
    }
    if (code == host::kSgrMouseKey || code == host::kX10MouseKey) {
      if (code == host::kSgrMouseKey) sgr.Start();
      else x10.Start();
      rest_awaited_since = NowMs();
      return;
    }
    if (code == host::kFocusInKey) return;
    if (code == host::kFocusOutKey) {
      std::vector<MouseEvent> released;
      pointer_state.ReleaseAll(released);
      PushMouse(released, events);
      return;
    }
    if (code == KEY_MOUSE) {  // a report form the library decoded itself
      MEVENT m;
      if (getmouse(&m) == OK) {
        std::vector<MouseEvent> reports;
        pointer_state.ApplyLibraryEvent(m.bstate, m.x, m.y, NowMs(), reports);
        PushMouse(reports, events);
      }
      return;
    }
    if (auto it = key_aliases.find(code); it != key_aliases.end()) code = it->second;
    PushKey(host::DecodeKeyCode(code), events);
  }

  // The library has no resize handler of its own (ours came first): the new size is ours to
  // fetch.
  void FetchSizeIfOurs(bool& resized) {
    if (!g_shared.resized) return;
    g_shared.resized = 0;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      resize_term(ws.ws_row, ws.ws_col);
      resized = true;
    }
  }

  // Readable yet nothing to read, again and again: the terminal has gone away. (Once alone
  // can be the first half of a character whose rest is still on its way.)
  void CheckHangup() {
    int available = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &available) == 0 && available == 0) {
      if (++empty_reads >= 3) hangup = true;
    } else {
      empty_reads = 0;
    }
  }

  // While the terminal is too small, shows why and waits for it to grow, then draws the last
  // frame again; Esc or q there is the user's choice to leave, and other keys are ignored.
  // Returns whether it waited.
  bool WaitUntilLargeEnough() {
    if (!TooSmall() || leave_chosen) return false;
    while (TooSmall() && !TerminateRequested() && !leave_chosen) {
      ShowSizeNotice();
      // A held Esc is told from a key's sequence once the gap has passed.
      const bool readable = WaitForInput(AwaitingRest() ? kSequenceGapMs + 1 : -1);
      bool resized = false;
      FetchSizeIfOurs(resized);
      std::vector<ConsoleEvent> keys;
      if (!Drain(keys, resized) && readable) CheckHangup();
      leave_chosen = std::any_of(keys.begin(), keys.end(), LeavesTheNotice);
    }
    if (!TooSmall()) RedrawFully();
    return true;
  }

  void Poll(int timeout_ms, std::vector<ConsoleEvent>& events) {
    if (closed || suspended) return;
    if (pointer_kept) Render(false);
    const size_t start = events.size();
    const bool unlimited = timeout_ms < 0;
    const int64_t deadline = unlimited ? INT64_MAX : NowMs() + timeout_ms;
    bool readable = false;
    for (;;) {
      if (g_shared.stop_requested) StopForJobControl();
      bool resized = false;
      FetchSizeIfOurs(resized);
      if (!Drain(events, resized) && readable) CheckHangup();
      if (resized || TooSmall()) {
        if (!WaitUntilLargeEnough()) RedrawFully();
        ConsoleEvent e;
        e.kind = ConsoleEvent::Kind::kResize;
        events.push_back(e);
      }
      if (leave_chosen) {
        ConsoleEvent e;
        e.kind = ConsoleEvent::Kind::kTerminate;
        e.status = 0;
        events.push_back(e);
        return;
      }
      if (TerminateRequested()) {
        ConsoleEvent e;
        e.kind = ConsoleEvent::Kind::kTerminate;
        e.status = 128 + (g_shared.terminate_signal ? int(g_shared.terminate_signal) : SIGHUP);
        events.push_back(e);
        return;
      }
      if (events.size() > start) return;
      if (blink_on_screen && BlinkOn(NowMs()) != drawn_phase) Render(false);

      const int64_t now = NowMs();
      if (now >= deadline) return;
      // The only timers: the blink's next toggle, and the end of the gap that tells a held
      // Esc from the start of a key's sequence.
      int64_t wait = unlimited ? INT64_MAX : deadline - now;
      if (blink_on_screen) {
        const int64_t next_toggle = (now / kBlinkHalfPeriodMs + 1) * kBlinkHalfPeriodMs;
        wait = std::min(wait, next_toggle - now);
      }
      if (AwaitingRest())
        wait = std::min(wait, std::max<int64_t>(rest_awaited_since + kSequenceGapMs + 1 - now, 0));
      readable = WaitForInput(wait == INT64_MAX ? -1 : int(std::min<int64_t>(wait, INT_MAX)));
    }
  }

  // --- hand-over --------------------------------------------------------------------------

  void Present(const Frame& frame) {
    last = frame;
    has_last = true;
    if (closed || suspended) return;
    if (WaitUntilLargeEnough()) return;  // drew the frame once the terminal had grown
    Render(false, /*keep_pointer=*/true);
  }

  // Plain modes for the library's way out, and what the terminal shows forgotten.
  void LeaveModes() {
    std::string out;
    writer->ResetModes(out);
    WriteAll(out);
    writer->Forget();
  }

  void HandOver() {
    if (pointer) WriteAll(kMouseOff);
    ResetCursorShape();
    LeaveModes();
    def_prog_mode();
    endwin();
  }

  void TakeBack() {
    reset_prog_mode();
    erase();    // the size notice, if the library showed one, is not shown again
    refresh();  // the library takes the screen back (alternate screen, keypad mode)
    cursor_mode = -1;
    RedrawFully();
    if (TooSmall()) WaitUntilLargeEnough();
    if (pointer) WriteAll(kMouseOn);
  }

  void Suspend() {
    if (closed || suspended) return;
    HandOver();
    // The child runs on the normal screen: show it what the program last showed (the shell
    // banner), with the cursor where the program left it.
    WriteAll(host::FinalScreenText(last, colours, FinalGlyphBytes()) + "\033[?25h");
    screen_log.Final(host::LoggedState::kShell, last, colours);
    suspended = true;
  }

  void Resume() {
    if (closed || !suspended) return;
    suspended = false;
    g_shared.stop_requested = 0;  // a request that came while the child had the terminal
    TakeBack();
  }

  // Stops as the default action would, with the terminal handed back first, and takes it
  // again once continued. In an orphaned process group the system discards the stop, and
  // the screen simply comes back.
  void StopForJobControl() {
    g_shared.stop_requested = 0;
    if (closed || suspended) return;
    HandOver();
    struct sigaction default_action {}, ours {};
    sigemptyset(&default_action.sa_mask);
    default_action.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &default_action, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    TakeBack();
  }

  void Close(const Frame& final_frame) {
    if (closed) return;
    closed = true;
    IgnoreStopRequests();
    if (!suspended) {
      if (pointer) WriteAll(kMouseOff);
      ResetCursorShape();
      LeaveModes();
      endwin();
    }
    // A terminal too small for the page keeps the notice it showed: the page would scroll.
    WriteAll((TooSmall() ? host::SizeNoticeFinalText(LINES, COLS)
                         : host::FinalScreenText(final_frame, colours, FinalGlyphBytes())) +
             "\033[?25h");
    if (!TooSmall()) screen_log.Final(host::LoggedState::kFinal, final_frame, colours);
    delscreen(screen);
    screen = nullptr;
    RestoreSignals(/*keep_stop_ignored=*/true);
    CloseWakePipe();
    g_shared.terminate_signal = 0;
    g_shared.resized = 0;
    g_shared.in_use = false;
  }
};

TerminalConsole::TerminalConsole(std::unique_ptr<Session> session)
    : session_(std::move(session)) {}
TerminalConsole::~TerminalConsole() = default;

void TerminalConsole::Present(const Frame& frame) { session_->Present(frame); }
void TerminalConsole::Poll(int timeout_ms, std::vector<ConsoleEvent>& events) {
  session_->Poll(timeout_ms, events);
}
bool TerminalConsole::HasPointer() { return session_->pointer; }
bool TerminalConsole::ShowsColours() { return session_->colours >= 8; }
void TerminalConsole::Suspend() { session_->Suspend(); }
void TerminalConsole::Resume() { session_->Resume(); }
void TerminalConsole::Close(const Frame& last) { session_->Close(last); }

std::unique_ptr<Console> OpenTerminalConsole(std::string& error) {
  auto session = std::make_unique<TerminalConsole::Session>();
  if (!session->Open(error)) {
    session->closed = true;  // nothing was taken over
    return nullptr;
  }
  return std::make_unique<TerminalConsole>(std::move(session));
}

}  // namespace korvane::platform
