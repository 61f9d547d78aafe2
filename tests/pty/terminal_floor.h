// The floor of a screen change: the fewest bytes a terminal needs to go from one screen to
// another, with the sequences of its terminfo entry that every terminal answering to it keeps
// (cursor moves, colours, attributes, erasing in the default background; no repeat, no
// background erase: screen_writer.h says why) and UTF-8 glyphs. It is worked out, not guessed: a shortest path over the cells in screen order,
// where a step writes the next cell, erases a blank run, or moves the cursor past cells that
// stay, each with the cheapest change of colours and attributes from the state the step before
// left. The bytes it gives are a real update,
// so a terminal emulator fed them shows the new screen.
#pragma once
#include <string>
#include <vector>

#include "pty/pty_terminal.h"
#include "pty/terminal_codes.h"

namespace korvane::pty {

// A screen as the terminal shows it, with what decides how the next glyph is written.
struct ScreenImage {
  int rows = 0;
  int columns = 0;
  std::vector<CellInfo> cells;  // row by row
  int cursor_row = 1;
  int cursor_column = 1;
  bool cursor_visible = true;
  bool alt_screen = false;
  CellInfo pen;  // colours and attributes of the next glyph written (ch unused)

  const CellInfo& At(int row, int column) const {
    return cells[static_cast<size_t>((row - 1) * columns + column - 1)];
  }
  CellInfo& At(int row, int column) {
    return cells[static_cast<size_t>((row - 1) * columns + column - 1)];
  }
};

// A terminal as it starts: blanks in the default colours, the cursor at home and shown.
ScreenImage BlankScreen(int rows, int columns);
// What the emulator of a run shows now.
ScreenImage Snapshot(const PtyTerminal& term);

// Whether two cells look the same: a blank shows only its background (and the foreground only
// under reverse video or underline), so its other attributes do not count.
bool LooksSame(const CellInfo& a, const CellInfo& b);
// The cells that do not look the same, as "row,column" items; empty when none.
std::string ScreenDifference(const ScreenImage& a, const ScreenImage& b);

// The fewest bytes from `before` to `after` (cells, then cursor visibility and, when the
// cursor shows, its place); both screens of one size. Throws std::invalid_argument for a
// colour the terminal's palette cannot name.
std::string FewestBytes(const ScreenImage& before, const ScreenImage& after,
                        const TerminalCodes& codes);
// The fewest bytes to draw `after` whole on a terminal whose contents cannot be trusted (after
// a resize, or at start-up): clearing the screen in the default colours, and drawing from
// there.
std::string FewestBytesFromClear(const ScreenImage& after, const TerminalCodes& codes);

}  // namespace korvane::pty
