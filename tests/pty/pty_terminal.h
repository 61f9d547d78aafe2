// A program run under a pseudo-terminal, its output decoded by libvterm into a screen the
// tests can query. Rows and columns are 1-based, as everywhere in Korvane.
//
// Waiting is always poll()-based: every wait pumps the master side and the child's pidfd with a
// deadline, so a test never sleeps a fixed time and never spins.
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace korvane::pty {

using Millis = std::chrono::milliseconds;
inline constexpr Millis kDefaultTimeout{5000};

// Byte sequences a terminal sends for keys (xterm, normal cursor-key mode).
namespace keys {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\033";
inline constexpr std::string_view kUp = "\033[A";
inline constexpr std::string_view kDown = "\033[B";
inline constexpr std::string_view kRight = "\033[C";
inline constexpr std::string_view kLeft = "\033[D";
inline constexpr std::string_view kHome = "\033[H";
inline constexpr std::string_view kEnd = "\033[F";
inline constexpr std::string_view kF1 = "\033OP";
inline constexpr std::string_view kF2 = "\033OQ";
}  // namespace keys

// SGR (1006) mouse reports for the left button at a 1-based cell.
std::string MousePress(int row, int column);
std::string MouseRelease(int row, int column);
inline std::string MouseClick(int row, int column) {
  return MousePress(row, column) + MouseRelease(row, column);
}

// A colour as vterm reports it: the terminal's default, a palette index, or direct RGB.
struct Colour {
  enum class Kind { kDefault, kIndexed, kRgb };
  Kind kind = Kind::kDefault;
  int index = -1;                        // kIndexed only
  uint8_t red = 0, green = 0, blue = 0;  // kRgb only
  static Colour Indexed(int i) { return Colour{Kind::kIndexed, i}; }
  bool operator==(const Colour&) const = default;
  std::string ToString() const;
};

struct CellInfo {
  char32_t ch = U' ';  // blank for a cell never written
  Colour fg, bg;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
};

enum class MouseMode { kNone, kClick, kDrag, kMove };

struct Launch {
  std::string program;            // path of the executable
  std::vector<std::string> args;  // argv[1..]
  std::vector<std::string> env;   // the child's whole environment, "NAME=value"
  std::string cwd;                // empty: the caller's
  int rows = 25;
  int columns = 80;
  bool utf8 = true;  // false: the emulator reads single bytes (ISO 2022, Latin-1 on the right)
};

class PtyTerminal {
 public:
  // Starts the program; throws std::runtime_error when the pty cannot be made.
  explicit PtyTerminal(const Launch& launch);
  // Kills the child's process group if it still runs, reaps it and closes the pty.
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  pid_t pid() const { return pid_; }
  bool running() const { return running_; }

  // Writes bytes to the program as typed input (pumping output meanwhile).
  void Send(std::string_view bytes);
  // Waits up to timeout for output or the child's exit and decodes what came; returns the
  // number of bytes read. Returns 0 at once when nothing can arrive any more.
  size_t Pump(Millis timeout);
  // Pumps until ready() holds (checked first and after each read) or the time is up.
  bool WaitFor(const std::function<bool()>& ready, Millis timeout = kDefaultTimeout);
  bool WaitForText(std::string_view text, Millis timeout = kDefaultTimeout);  // any row
  bool WaitForRow(int row, std::string_view text, Millis timeout = kDefaultTimeout);
  bool WaitForTextAt(int row, int column, std::string_view text, Millis timeout = kDefaultTimeout);
  // Pumps until no output has come for `quiet`; false if output still flowed at the deadline.
  bool WaitQuiet(Millis quiet, Millis timeout = kDefaultTimeout);
  // Pumps until the program waits for input with everything it wrote read and decoded: its
  // main thread is blocked in poll(), and stays so while no more output comes for a spell
  // long enough for the kernel to deliver what it wrote. What the screen shows then stays
  // until the next input. False at the deadline, or when it has ended.
  bool WaitIdle(Millis timeout = kDefaultTimeout);
  // Resizes the pty (the kernel signals SIGWINCH to the foreground group) and the screen.
  void Resize(int rows, int columns);
  void Signal(int signo);
  // Waits for the child to end and drains what it wrote; the wait status, or none on time-out.
  std::optional<int> WaitExit(Millis timeout = kDefaultTimeout);

  // The decoded screen.
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  std::string Row(int row) const;  // every cell of the row, UTF-8
  std::string Text(int row, int column, int length) const;
  std::string ScreenText() const;  // all rows, '\n' after each
  std::string Dump() const;        // numbered rows without trailing blanks, for failure messages
  CellInfo Cell(int row, int column) const;
  // The colours and attributes the next glyph is written with (ch unused).
  CellInfo pen() const;
  int cursor_row() const;
  int cursor_column() const;
  bool cursor_visible() const { return cursor_visible_; }
  MouseMode mouse_mode() const { return mouse_mode_; }
  bool alt_screen() const { return alt_screen_; }
  size_t bytes_received() const { return bytes_received_; }
  // Every byte the program has written, as written.
  const std::string& output() const { return output_; }

  // The line discipline's modes of the pty (on Linux the master reads the slave's termios),
  // also after the child has ended.
  std::optional<termios> LineModes() const;

 private:
  friend struct VtermHooks;  // libvterm's callbacks write the terminal state below
  void ReadAvailable(size_t& count);
  void Reap(bool block);
  void WriteReplies();

  pid_t pid_ = -1;
  int master_ = -1;
  int pidfd_ = -1;
  bool running_ = false;
  bool hung_up_ = false;
  int status_ = 0;
  int rows_ = 0;
  int columns_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  MouseMode mouse_mode_ = MouseMode::kNone;
  size_t bytes_received_ = 0;
  std::string output_;
  std::string replies_;  // the emulator's answers to queries, owed to the program
};

// Text of one UTF-8 encoded code point.
std::string Utf8(char32_t ch);

}  // namespace korvane::pty
