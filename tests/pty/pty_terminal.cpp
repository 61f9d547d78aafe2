/*
 * Runs a program on a pseudo-terminal and feeds what it writes to a libvterm emulator, so tests
 * can ask what a user would see. Pump is the step that moves things along: it sends the emulator's
 * queued replies, waits for output or the child's end, reads, and reaps. The Wait methods call it
 * in a loop until their condition holds or time runs out, while the screen queries only look at
 * the state reached so far. Two flags steer the waiting: running_ ends when the child is reaped,
 * hung_up_ starts when the terminal has closed, and either can come first.
 */
#include "pty/pty_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace korvane::pty {

using Clock = std::chrono::steady_clock;

namespace {

// Time left until deadline, in whole milliseconds (never negative).
int MillisLeft(Clock::time_point deadline) {
  // Rounds up, so 0.3 ms left counts as 1: a waiter neither gives up early nor polls with a zero
  // wait.
  const auto left = std::chrono::ceil<Millis>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The result points into the given strings, which must stay alive and unchanged until the exec.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

Colour FromVterm(const VTermColor& c, bool foreground) {
  // Asked first, because libvterm marks a default colour with a flag beside an ordinary colour
  // value; the tests below would take it for a real colour.
  const bool is_default =
      foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c);
  if (is_default) return Colour{};
  if (VTERM_COLOR_IS_INDEXED(&c)) return Colour::Indexed(c.indexed.idx);
  Colour out;
  out.kind = Colour::Kind::kRgb;
  out.red = c.rgb.red;
  out.green = c.rgb.green;
  out.blue = c.rgb.blue;
  return out;
}

}  // namespace

// Example for three bytes: U+2588 gives E2 from its top 4 bits, then 96 and 88 from two groups of
// 6.
std::string Utf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

// SGR mouse report for button 0, with the column before the row: MousePress(4, 10) ends in
// "0;10;4M". Positions count from 1.
std::string MousePress(int row, int column) {
  return "\033[<0;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

// Differs from the press only in the final letter, a small 'm'.
std::string MouseRelease(int row, int column) {
  return "\033[<0;" + std::to_string(column) + ";" + std::to_string(row) + "m";
}

std::string Colour::ToString() const {
  switch (kind) {
    case Kind::kDefault:
      return "default";
    case Kind::kIndexed:
      return "index " + std::to_string(index);
    case Kind::kRgb: {
      char text[16];
      std::snprintf(text, sizeof text, "#%02x%02x%02x", red, green, blue);
      return text;
    }
  }
  return "?";
}

// libvterm takes plain function pointers, so these are static and find their terminal through the
// user pointer set in the constructor.
struct VtermHooks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto& self = *static_cast<PtyTerminal*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        self.cursor_visible_ = value->boolean != 0;
        break;
      case VTERM_PROP_ALTSCREEN:
        self.alt_screen_ = value->boolean != 0;
        break;
      case VTERM_PROP_MOUSE:
        switch (value->number) {
          case VTERM_PROP_MOUSE_CLICK:
            self.mouse_mode_ = MouseMode::kClick;
            break;
          case VTERM_PROP_MOUSE_DRAG:
            self.mouse_mode_ = MouseMode::kDrag;
            break;
          case VTERM_PROP_MOUSE_MOVE:
            self.mouse_mode_ = MouseMode::kMove;
            break;
          default:
            self.mouse_mode_ = MouseMode::kNone;
            break;
        }
        break;
      default:
        break;
    }
    // Nonzero tells libvterm that the property was handled.
    return 1;
  }
  // Answers to the program's queries (device attributes, cursor position) go back as input.
  static void Output(const char* bytes, size_t length, void* user) {
    // Only queued here, since this can run in the middle of vterm_input_write; the next Pump
    // writes it.
    static_cast<PtyTerminal*>(user)->replies_.append(bytes, length);
  }
};

namespace {
// No damage tracking is needed: cells are fetched from the screen when a query asks for them.
const VTermScreenCallbacks kScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = &VtermHooks::SetTermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};
}  // namespace

// Sets up the emulator first, then forks the program onto a terminal of the same size. Throws if
// the fork fails; a failed chdir or exec shows up later as exit code 126 or 127.
PtyTerminal::PtyTerminal(const Launch& launch) : rows_(launch.rows), columns_(launch.columns) {
  // Everything the child needs is built before fork: after it only async-signal-safe calls.
  std::vector<std::string> argv_strings{launch.program};
  argv_strings.insert(argv_strings.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv = CStrings(argv_strings);
  std::vector<char*> envp = CStrings(launch.env);
  const char* cwd = launch.cwd.empty() ? nullptr : launch.cwd.c_str();

  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, launch.utf8 ? 1 : 0);
  vterm_output_set_callback(vt_, &VtermHooks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  // Without this libvterm has no second buffer, and a program's switch to the alternate screen
  // would not be followed.
  vterm_screen_enable_altscreen(screen_, 1);
  // Comes after the callbacks are set, so the properties it resets, such as a visible cursor,
  // reach this object.
  vterm_screen_reset(screen_, 1);

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(columns_);
  // The size is set before the program starts, so its first size query already gets the right
  // answer.
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) {
    // Saved before vterm_free can change errno. The emulator is freed here because a constructor
    // that throws gets no destructor call.
    const int err = errno;
    vterm_free(vt_);
    throw std::runtime_error(std::string("forkpty: ") + std::strerror(err));
  }
  if (pid_ == 0) {
    sigset_t none;
    sigemptyset(&none);
    // A blocked-signal mask survives exec, so one inherited from the test run would keep signals
    // from the program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Default handling, as from a login shell, whatever the test run ignores (a background
    // job ignores SIGINT and SIGQUIT).
    for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
    if (cwd && chdir(cwd) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    // Standard error is the terminal here, so the message turns up on the emulated screen.
    static const char kFailed[] = "pty_terminal: exec failed\r\n";
    (void)!write(STDERR_FILENO, kFailed, sizeof kFailed - 1);
    _exit(127);
  }
  running_ = true;
  // ReadAvailable reads until nothing is left and would hang at that point on a blocking
  // descriptor.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // A program launched later must not inherit this end, or the terminal would stay open after it
  // is closed here.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));  // -1: fall back to a tick
}

PtyTerminal::~PtyTerminal() {
  if (running_) {
    kill(-pid_, SIGKILL);  // the child leads its own session and process group
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (pidfd_ >= 0) close(pidfd_);
  if (master_ >= 0) close(master_);
  if (vt_) vterm_free(vt_);
}

// Collects the child's status once; later calls do nothing. With block false, a child still
// running gives 0 from waitpid and nothing changes.
void PtyTerminal::Reap(bool block) {
  if (!running_) return;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    running_ = false;
    status_ = status;
  } else if (r < 0) {
    running_ = false;  // not ours to wait for any more
  }
}

void PtyTerminal::WriteReplies() {
  while (!replies_.empty() && !hung_up_) {
    const ssize_t n = write(master_, replies_.data(), replies_.size());
    if (n <= 0) break;  // full or gone: try again on the next pump
    replies_.erase(0, static_cast<size_t>(n));
  }
}

// Drains the terminal, adding to count without resetting it. Each chunk goes to the emulator,
// which may queue replies, and is also kept raw in output_.
void PtyTerminal::ReadAvailable(size_t& count) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      vterm_input_write(vt_, buffer, static_cast<size_t>(n));
      count += static_cast<size_t>(n);
      bytes_received_ += static_cast<size_t>(n);
      output_.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    hung_up_ = true;  // EIO (or 0): every slave descriptor is closed
    return;
  }
}

// Waits at most once, up to timeout, and returns the number of bytes read. Zero can mean that time
// ran out, or that only the child's end was seen.
size_t PtyTerminal::Pump(Millis timeout) {
  WriteReplies();
  pollfd fds[2];
  nfds_t n = 0;
  int master_slot = -1, pid_slot = -1;
  // A closed terminal reports its hang-up at every poll, so leaving it in would turn the wait into
  // a busy loop.
  if (!hung_up_) {
    master_slot = static_cast<int>(n);
    fds[n++] = pollfd{master_, POLLIN, 0};
  }
  if (running_ && pidfd_ >= 0) {
    pid_slot = static_cast<int>(n);
    fds[n++] = pollfd{pidfd_, POLLIN, 0};
  }
  int wait_ms = static_cast<int>(timeout.count());
  if (running_ && pidfd_ < 0) wait_ms = std::min(wait_ms, 20);  // no pidfd: look now and then
  if (n == 0) {
    if (running_) poll(nullptr, 0, wait_ms);  // only the child's end is left to wait for
    Reap(false);
    return 0;
  }
  int ready;
  do {
    ready = poll(fds, n, wait_ms);
  } while (ready < 0 && errno == EINTR);
  size_t count = 0;
  // A hang-up is read as well, because the program's last output may still be waiting behind it.
  if (master_slot >= 0 && (fds[master_slot].revents & (POLLIN | POLLHUP | POLLERR))) {
    ReadAvailable(count);
  }
  // A pidfd turns readable when the process ends; without one, each pump has to ask.
  if (pid_slot >= 0 ? (fds[pid_slot].revents & POLLIN) != 0 : running_) Reap(false);
  return count;
}

// The condition is tested before the clock, so one that already holds succeeds even with a zero
// timeout, and output from the last pump still counts.
bool PtyTerminal::WaitFor(const std::function<bool()>& ready, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (ready()) return true;
    const int left = MillisLeft(deadline);
    if (left == 0) return false;
    if (hung_up_ && !running_) return false;  // nothing more can arrive
    Pump(Millis(left));
  }
}

bool PtyTerminal::WaitForText(std::string_view text, Millis timeout) {
  // Rows are joined with line breaks, so text that wraps onto the next row is not found.
  return WaitFor([&] { return ScreenText().find(text) != std::string::npos; }, timeout);
}

bool PtyTerminal::WaitForRow(int row, std::string_view text, Millis timeout) {
  return WaitFor([&] { return Row(row).find(text) != std::string::npos; }, timeout);
}

bool PtyTerminal::WaitForTextAt(int row, int column, std::string_view text, Millis timeout) {
  // Cells, not bytes: the text may hold multi-byte glyphs.
  int cells = 0;
  // Skips UTF-8 continuation bytes and so counts code points: a 2-byte and a 3-byte glyph make 2
  // cells.
  for (unsigned char c : text) cells += (c & 0xC0) != 0x80;
  return WaitFor([&] { return Text(row, column, cells) == text; }, timeout);
}

namespace {

// Whether the process's main thread is blocked in poll() or ppoll(), by the system call it is
// in; where that cannot be read, by the kernel function it sleeps in.
bool BlockedInPoll(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/syscall", static_cast<int>(pid));
  if (FILE* f = std::fopen(path, "r")) {
    long number = -1;
    // For a process on the CPU the file holds a word instead of a number; nothing is parsed, and
    // the second check decides.
    const int read = std::fscanf(f, "%ld", &number);
    std::fclose(f);
#ifdef SYS_poll
    if (read == 1) return number == SYS_poll || number == SYS_ppoll;
#else
    if (read == 1) return number == SYS_ppoll;  // poll() is ppoll() underneath here
#endif
  }
  std::snprintf(path, sizeof path, "/proc/%d/wchan", static_cast<int>(pid));
  char where[64] = {};
  if (FILE* f = std::fopen(path, "r")) {
    const size_t n = std::fread(where, 1, sizeof where - 1, f);
    std::fclose(f);
    where[n] = '\0';
  }
  return std::strstr(where, "poll") != nullptr;
}

}  // namespace

// True once the program has settled waiting for input, false if it ends or time runs out.
bool PtyTerminal::WaitIdle(Millis timeout) {
  // The kernel hands what the program wrote to this side a moment later, so blocked and
  // nothing unread is not the end yet: the program must stay blocked through a quiet spell.
  constexpr Millis kDelivery{50};
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (!running_) return false;
    const int left = MillisLeft(deadline);
    if (left == 0) return false;
    if (!BlockedInPoll(pid_)) {
      Pump(Millis(std::min(left, 2)));  // reading what it writes meanwhile
      continue;
    }
    // Pump goes first because it sends pending replies and waits out the spell. Output, an unsent
    // reply or a program that has left poll each start another round.
    if (Pump(std::min(kDelivery, Millis(left))) == 0 && replies_.empty() && BlockedInPoll(pid_))
      return true;
  }
}

// Silence is counted from the call, so output from before it does not matter. A program that has
// ended and closed its terminal counts as quiet at once.
bool PtyTerminal::WaitQuiet(Millis quiet, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  auto last_output = Clock::now();
  for (;;) {
    const auto silent = std::chrono::duration_cast<Millis>(Clock::now() - last_output);
    if (silent >= quiet || (hung_up_ && !running_)) return true;
    const int left = MillisLeft(deadline);
    if (left == 0) return false;
    // Waits only for the rest of the spell: with quiet at 100 ms and 30 already silent, 70. Any
    // output starts the spell again.
    if (Pump(std::min(Millis(left), quiet - silent)) > 0) last_output = Clock::now();
  }
}

// Returns once the terminal has accepted all the bytes, which does not mean the program has read
// them. One deadline covers the whole text, and failure throws.
void PtyTerminal::Send(std::string_view bytes) {
  const auto deadline = Clock::now() + kDefaultTimeout;
  while (!bytes.empty()) {
    if (hung_up_) throw std::runtime_error("pty_terminal: the program has closed the terminal");
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      throw std::runtime_error(std::string("pty_terminal: write: ") + std::strerror(errno));
    }
    // The input queue is full: keep reading the program's output so it can make progress.
    if (MillisLeft(deadline) == 0) throw std::runtime_error("pty_terminal: input not taken");
    pollfd fd{master_, POLLOUT, 0};
    poll(&fd, 1, 10);
    if (fd.revents & POLLIN) {
      size_t ignored = 0;
      ReadAvailable(ignored);
    }
  }
}

void PtyTerminal::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The emulator changes size before the ioctl, which makes the kernel signal the program, so the
  // repaint lands on a screen of the new size.
  vterm_set_size(vt_, rows, columns);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::Signal(int signo) {
  // After the child is reaped its pid may belong to another process.
  if (running_) kill(pid_, signo);
}

// Gives the raw wait status, to be taken apart with WIFEXITED and its kin, or nullopt if the
// program is still running at the deadline.
std::optional<int> PtyTerminal::WaitExit(Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  while (running_) {
    const int left = MillisLeft(deadline);
    if (left == 0) return std::nullopt;
    Pump(Millis(left));
  }
  // Drain the last screen; a grandchild may still hold the slave, so stop when output stops.
  while (!hung_up_ && MillisLeft(deadline) > 0 && Pump(Millis(50)) > 0) {
  }
  return status_;
}

std::string PtyTerminal::Row(int row) const { return Text(row, 1, columns_); }

// Clips to the screen, so the result can be shorter than asked: Text(1, 79, 5) on 80 columns gives
// columns 79 and 80. A row off the screen gives an empty string.
std::string PtyTerminal::Text(int row, int column, int length) const {
  std::string out;
  if (row < 1 || row > rows_) return out;
  for (int c = column; c < column + length && c <= columns_; ++c) {
    if (c < 1) continue;
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, c - 1}, &cell);
    if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;  // right half of a wide glyph
    // A cell never written reads as a space, which keeps later text in its column.
    if (cell.chars[0] == 0) {
      out += ' ';
      continue;
    }
    // A cell may hold a base character with combining marks, and all of them belong to the text.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i) out += Utf8(cell.chars[i]);
  }
  return out;
}

std::string PtyTerminal::ScreenText() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += Row(r) + '\n';
  return out;
}

std::string PtyTerminal::Dump() const {
  std::string out;
  char label[32];
  for (int r = 1; r <= rows_; ++r) {
    std::string line = Row(r);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    std::snprintf(label, sizeof label, "%2d|", r);
    out += label + line + '\n';
  }
  std::snprintf(label, sizeof label, "%d,%d", cursor_row(), cursor_column());
  out += std::string("cursor ") + label + (cursor_visible_ ? " visible" : " hidden") +
         (alt_screen_ ? ", alternate screen" : "") +
         (mouse_mode_ != MouseMode::kNone ? ", mouse reporting on" : "") + '\n';
  return out;
}

CellInfo PtyTerminal::Cell(int row, int column) const {
  CellInfo out;
  VTermScreenCell cell;
  // A position off the screen gives a default CellInfo, not an error.
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell)) return out;
  // Takes only the first character of the cell; combining marks are left out here, unlike in Text.
  out.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.fg = FromVterm(cell.fg, true);
  out.bg = FromVterm(cell.bg, false);
  out.bold = cell.attrs.bold;
  out.underline = cell.attrs.underline != 0;
  out.reverse = cell.attrs.reverse;
  out.blink = cell.attrs.blink;
  return out;
}

// Reports the attributes that the next printed character would get, which may match no cell on the
// screen.
CellInfo PtyTerminal::pen() const {
  VTermState* state = vterm_obtain_state(vt_);
  VTermValue value;
  CellInfo out;
  auto flag = [&](VTermAttr attr) {
    return vterm_state_get_penattr(state, attr, &value) && value.boolean != 0;
  };
  out.bold = flag(VTERM_ATTR_BOLD);
  out.reverse = flag(VTERM_ATTR_REVERSE);
  out.blink = flag(VTERM_ATTR_BLINK);
  // Underline is a number (its style) and not a flag, so the helper above does not fit it.
  out.underline = vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &value) && value.number;
  if (vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value))
    out.fg = FromVterm(value.color, true);
  if (vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value))
    out.bg = FromVterm(value.color, false);
  return out;
}

int PtyTerminal::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  // libvterm counts from 0, while rows and columns here count from 1.
  return pos.row + 1;
}

int PtyTerminal::cursor_column() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

std::optional<termios> PtyTerminal::LineModes() const {
  termios t{};
  // On Linux, asking the master side returns the modes the program set on its terminal, so a test
  // can see raw mode or echo being switched.
  if (tcgetattr(master_, &t) != 0) return std::nullopt;
  return t;
}

}  // namespace korvane::pty
