/*
 * Renders a screen as text and puts it in a log file. Live and Final each fill a LoggedScreen, one
 * from the caller's cells and the other from the cells FinalScreenCells makes of a frame, and
 * ScreenLogText formats it with the glyph table kept for that kind. Both share one sequence
 * counter, so their numbers form a single series. Open has to come first: until it sets a path,
 * both return without doing anything.
 */
#include "host/terminal/screen_log.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <string_view>

#include "host/terminal/final_screen.h"

namespace korvane::platform::host {
namespace {

const char* StateName(LoggedState state) {
  switch (state) {
    case LoggedState::kLive: return "live";
    case LoggedState::kShell: return "shell";
    case LoggedState::kFinal: return "final";
  }
  return "live";
}

// The letters come in a fixed order, so equal looks give equal text: bold with reverse gives "br",
// never "rb". The look's hidden and blinks have no letter.
std::string Flags(const ScreenCell& cell, bool line_drawing) {
  std::string flags;
  if (cell.look.bold) flags += 'b';
  if (cell.look.underline) flags += 'u';
  if (cell.look.reverse) flags += 'r';
  if (cell.foreground_shows) flags += 's';
  if (line_drawing) flags += 'a';
  return flags.empty() ? "-" : flags;
}

// One write may take only part of the text, so the loop drops what was taken and goes on. An
// interrupted call is retried; a return of 0 counts as failure, which keeps the loop from
// spinning.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace

std::string ScreenLogText(const LoggedScreen& screen, const LoggedGlyphs& glyphs) {
  std::string out = "korvane screen " + std::to_string(screen.sequence) + " " +
                    StateName(screen.state) + "\n";
  out += "size " + std::to_string(screen.rows) + " " + std::to_string(screen.columns) + "\n";
  out += "cursor " + std::to_string(screen.cursor_mode) + " " + std::to_string(screen.cursor_row) +
         " " + std::to_string(screen.cursor_column) + "\n";
  out += glyphs.utf8 ? "glyphs utf-8\n" : "glyphs bytes\n";
  const auto cell = [&](int row, int column) -> const ScreenCell& {
    // With 80 columns, 0-based row 2, column 5 is cell 165.
    return (*screen.cells)[std::size_t(row) * std::size_t(screen.columns) + std::size_t(column)];
  };
  for (int row = 0; row < screen.rows; ++row) {
    out += "text " + std::to_string(row + 1) + " |";
    for (int column = 0; column < screen.columns; ++column)
      out += glyphs.bytes[cell(row, column).glyph];
    out += "|\n";
  }
  for (int row = 0; row < screen.rows; ++row) {
    out += "look " + std::to_string(row + 1);
    for (int column = 0; column < screen.columns; ++column) {
      const ScreenCell& c = cell(row, column);
      out += " " + std::to_string(c.look.fg) + "/" + std::to_string(c.look.bg) + "/" +
             Flags(c, glyphs.line_drawing[c.glyph]);
    }
    out += "\n";
  }
  return out;
}

void ScreenLog::Open(const char* path, LoggedGlyphs live_glyphs, LoggedGlyphs final_glyphs) {
  path_ = path ? path : "";
  live_ = std::move(live_glyphs);
  final_ = std::move(final_glyphs);
}

void ScreenLog::Live(const std::vector<ScreenCell>& cells, int rows, int columns,
                     int cursor_mode, int cursor_row, int cursor_column) {
  if (!enabled()) return;
  LoggedScreen screen;
  // Counted before the file is written, so a screen that fails to reach it leaves a gap in the
  // numbers.
  screen.sequence = ++sequence_;
  screen.rows = rows;
  screen.columns = columns;
  screen.cursor_mode = cursor_mode;
  screen.cursor_row = cursor_row + 1;
  screen.cursor_column = cursor_column + 1;
  screen.cells = &cells;
  Replace(ScreenLogText(screen, live_));
}

void ScreenLog::Final(LoggedState state, const Frame& frame, int colours) {
  if (!enabled()) return;
  const FinalScreen final_screen = FinalScreenCells(frame, colours);
  LoggedScreen screen;
  screen.sequence = ++sequence_;
  screen.state = state;
  screen.rows = kRows;
  screen.columns = kColumns;
  screen.cursor_mode = 1;  // the text ends by showing the cursor for the shell
  screen.cursor_row = final_screen.cursor_row;
  screen.cursor_column = final_screen.cursor_column;
  screen.cells = &final_screen.cells;
  Replace(ScreenLogText(screen, final_));
}

// Whatever goes wrong, the game goes on: the log is only a diagnostic. The temporary file is
// created afresh (never through a link or over a file in the way) and private to the user.
void ScreenLog::Replace(const std::string& text) const {
  const std::string temporary = path_ + "." + std::to_string(getpid()) + ".tmp";
  // A file left under this name by an earlier process with the same id would make O_EXCL fail.
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      0600);
  if (fd < 0) return;
  const bool written = WriteAll(fd, text);
  // close comes first so that the descriptor is released even after a failed write. The rename
  // runs only for complete text; otherwise the earlier log stays in place.
  if (close(fd) != 0 || !written || rename(temporary.c_str(), path_.c_str()) != 0)
    unlink(temporary.c_str());
}

}  // namespace korvane::platform::host
