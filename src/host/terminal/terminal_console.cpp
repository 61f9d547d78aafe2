#include "host/terminal/terminal_console.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "host/terminal/input_reader.h"
#include "host/terminal/kept_capabilities.h"
#include "host/terminal/mouse_setting.h"
#include "host/terminal/size_notice.h"
#include "host/terminal/steady_milliseconds.h"
#include "host/terminal/terminal_locale.h"
#include "host/terminal/terminal_output.h"
#include "host/terminal/terminal_renderer.h"
#include "host/terminal/terminal_signals.h"
#include "host/terminal/terminal_strings.h"
#include "host/terminal/terminal_type.h"

namespace korvane::platform {
namespace {

using host::g_shared;
using host::NowMs;
using host::WriteAll;

// Focus reports (1004) go with the pointer's: a terminal that loses the focus reports no
// release any more.
constexpr std::string_view kMouseOn = "\033[?1003h\033[?1006h\033[?1004h";
constexpr std::string_view kMouseOff =
    "\033[?1003l\033[?1006l\033[?1002l\033[?1000l\033[?1004l";
constexpr int kResizeGraceMs = 300;  // how long a terminal asked to grow is given

}  // namespace

// The session: set-up, the wait for input, the size notice and the hand-over of the terminal
// to a child or a stop; the reader and the renderer do the rest.
struct TerminalConsole::Session {
  SCREEN* screen = nullptr;
  int colours = 0;
  bool pointer = false;
  bool suspended = false;
  bool closed = false;
  bool leave_chosen = false;  // Esc or q on the size notice

  Frame last;
  bool has_last = false;

  host::TerminalRenderer renderer;
  host::InputReader reader;
  host::KeptCapabilities kept;  // what the real terminal keeps of its description
  host::SignalDispositions signals;

  ~Session() {
    if (!closed) Close(has_last ? last : Frame{});
  }

  // --- set-up -----------------------------------------------------------------------------

  bool Open(std::string& error, host::MouseSetting mouse_setting) {
    const char* term = std::getenv("TERM");
    if (!isatty(STDIN_FILENO)) return Fail(error, "standard input is not a terminal");
    if (!isatty(STDOUT_FILENO)) return Fail(error, "standard output is not a terminal");
    if (!term || !*term) return Fail(error, "TERM is not set, so the terminal type is unknown");
    if (g_shared.in_use) return Fail(error, "the terminal is already in use by this program");

    host::ChooseLocale();

    g_shared.have_saved_modes = tcgetattr(STDIN_FILENO, &g_shared.saved_modes) == 0;
    // Look at the description first, so that a refusal leaves the terminal untouched.
    if (!host::TerminalTypeUsable(term, error)) return false;

    if (!host::OpenWakePipe()) return Fail(error, "cannot create a pipe");
    // Ours first: the library installs handlers of its own only where it finds the default,
    // and those would run on a screen it has already freed once the session closes.
    signals.Install();
    screen = newterm(nullptr, stdout, stdin);
    if (!screen) {
      signals.Restore();
      host::CloseWakePipe();
      return Fail(error, std::string("cannot set up the terminal '") + term + "'");
    }
    set_term(screen);
    g_shared.in_use = true;

    raw();  // Ctrl+C, Ctrl+Z and Ctrl+S are game keys
    noecho();
    nonl();
    WINDOW* input = newpad(1, 1);
    if (!input) {
      endwin();
      delscreen(screen);
      screen = nullptr;
      g_shared.in_use = false;
      signals.Restore();
      host::CloseWakePipe();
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
    const host::TerminalPlace place = host::PlaceFromEnvironment();
    pointer = has_mouse() && host::WantsPointerReports(mouse_setting, place.in_screen);
    reader.Start(input, pointer, /*esc_comes_with_next_key=*/place.in_screen);
    if (!pointer) mousemask(0, nullptr);  // leave the terminal's own selection alone

    renderer.Prepare(colours);
    kept = host::KeptAt(place);
    reader.RegisterKeys();
    PrepareRestoreBytes();

    curs_set(0);
    renderer.CursorHidden();
    erase();
    refresh();
    // The first frame clears again, in its commonest background.
    renderer.Resize(LINES, COLS);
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
      host::WaitForWake(int(deadline - now));
      bool resized = false;
      FetchSizeIfOurs(resized);
    }
  }

  static bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
  }

  void PrepareRestoreBytes() {
    std::string bytes(kMouseOff);
    bytes += "\033[0m\033[?25h";
    bytes += host::Capability("rmacs");  // a fault in the middle of line drawing
    bytes += renderer.shape_reset();
    bytes += host::Capability("rmkx");
    const std::string rmcup = host::Capability("rmcup");
    bytes += rmcup.empty() ? std::string("\033[?1049l") : rmcup;
    host::PrepareRestoreBytes(bytes);
  }

  // --- drawing ----------------------------------------------------------------------------

  bool TooSmall() const { return LINES < kRows || COLS < kColumns; }

  void Render(bool full, bool keep_pointer = false) {
    if (!has_last || suspended || closed || TooSmall()) return;
    renderer.Draw(last, full, keep_pointer);
  }

  void RedrawFully() {
    renderer.Forget();
    if (has_last && !TooSmall()) Render(true);
  }

  static bool LeavesTheNotice(const ConsoleEvent& e) {
    return e.kind == ConsoleEvent::Kind::kKey && (e.key == "\033" || e.key == "q" || e.key == "Q");
  }

  // --- input ------------------------------------------------------------------------------

  bool TerminateRequested() const { return g_shared.terminate_signal != 0 || reader.hangup(); }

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

  // While the terminal is too small, shows why and waits for it to grow, then draws the last
  // frame again; Esc or q there is the user's choice to leave, and other keys are ignored.
  // Returns whether it waited.
  bool WaitUntilLargeEnough() {
    if (!TooSmall() || leave_chosen) return false;
    while (TooSmall() && !TerminateRequested() && !leave_chosen) {
      renderer.ShowSizeNotice();
      // A held Esc is told from a key's sequence once the gap has passed.
      const bool readable =
          reader.WaitForInput(reader.AwaitingRest() ? host::InputReader::kSequenceGapMs + 1 : -1);
      bool resized = false;
      FetchSizeIfOurs(resized);
      std::vector<ConsoleEvent> keys;
      if (!reader.Drain(keys, resized) && readable) reader.CheckHangup();
      leave_chosen = std::any_of(keys.begin(), keys.end(), LeavesTheNotice);
    }
    if (!TooSmall()) RedrawFully();
    return true;
  }

  void Poll(int timeout_ms, std::vector<ConsoleEvent>& events) {
    if (closed || suspended) return;
    if (renderer.pointer_kept()) Render(false);
    const size_t start = events.size();
    const bool unlimited = timeout_ms < 0;
    const int64_t deadline = unlimited ? INT64_MAX : NowMs() + timeout_ms;
    bool readable = false;
    for (;;) {
      if (g_shared.stop_requested) StopForJobControl();
      bool resized = false;
      FetchSizeIfOurs(resized);
      if (!reader.Drain(events, resized) && readable) reader.CheckHangup();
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
      if (renderer.BlinkDue(NowMs())) Render(false);

      const int64_t now = NowMs();
      if (now >= deadline) return;
      // The only timers: the blink's next toggle, and the end of the gap that tells a held
      // Esc from the start of a key's sequence.
      int64_t wait = unlimited ? INT64_MAX : deadline - now;
      wait = std::min(wait, renderer.MsToNextToggle(now));
      if (reader.AwaitingRest()) wait = std::min(wait, reader.MsUntilRestGivenUp(now));
      readable =
          reader.WaitForInput(wait == INT64_MAX ? -1 : int(std::min<int64_t>(wait, INT_MAX)));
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

  void HandOver() {
    if (pointer) WriteAll(kMouseOff);
    renderer.ResetCursorShape();
    renderer.LeaveModes();
    def_prog_mode();
    endwin();
  }

  void TakeBack() {
    reset_prog_mode();
    erase();    // the size notice, if the library showed one, is not shown again
    refresh();  // the library takes the screen back (alternate screen, keypad mode)
    renderer.CursorUnknown();
    RedrawFully();
    if (TooSmall()) WaitUntilLargeEnough();
    if (pointer) WriteAll(kMouseOn);
  }

  void Suspend() {
    if (closed || suspended) return;
    HandOver();
    // The child runs on the normal screen: show it what the program last showed (the shell
    // banner), with the cursor where the program left it.
    WriteAll(renderer.FinalScreenText(last) + "\033[?25h");
    renderer.LogFinal(host::LoggedState::kShell, last);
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
    host::StopAsTheDefaultWould();
    TakeBack();
  }

  void Close(const Frame& final_frame) {
    if (closed) return;
    closed = true;
    signals.IgnoreStopRequests();
    if (!suspended) {
      if (pointer) WriteAll(kMouseOff);
      renderer.ResetCursorShape();
      renderer.LeaveModes();
      endwin();
    }
    // A terminal too small for the page keeps the notice it showed: the page would scroll.
    WriteAll((TooSmall() ? host::SizeNoticeFinalText(LINES, COLS)
                         : renderer.FinalScreenText(final_frame)) +
             "\033[?25h");
    if (!TooSmall()) renderer.LogFinal(host::LoggedState::kFinal, final_frame);
    delscreen(screen);
    screen = nullptr;
    signals.Restore(/*keep_stop_ignored=*/true);
    host::CloseWakePipe();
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

std::unique_ptr<Console> OpenTerminalConsole(std::string& error, host::MouseSetting mouse) {
  auto session = std::make_unique<TerminalConsole::Session>();
  if (!session->Open(error, mouse)) {
    session->closed = true;  // nothing was taken over
    return nullptr;
  }
  return std::make_unique<TerminalConsole>(std::move(session));
}

}  // namespace korvane::platform
