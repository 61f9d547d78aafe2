/*
 * Builds a terminal-sized grid of cells from the 80 x 25 page: the grid is first filled with
 * blanks, then each page cell is turned into a glyph and a look. A blinking cell is worked out a
 * second time in the opposite phase to see whether the blink timer is needed.
 */
#include "host/terminal/frame_cells.h"

#include "pc/cp437.h"

namespace korvane::platform::host {
namespace {

ScreenCell Look(Cell cell, bool monochrome, int colours, bool blink_on, bool pointer) {
  const CellLook look = LookOf(cell.attr, monochrome, colours, blink_on, pointer);
  return ScreenCell{look.hidden ? uint8_t(' ') : cell.ch, look};
}

// A blinking blank looks the same in both phases: it needs no timer.
bool ChangesWithPhase(Cell cell, bool monochrome, int colours, bool blink_on, bool pointer) {
  const ScreenCell now = Look(cell, monochrome, colours, blink_on, pointer);
  const ScreenCell other = Look(cell, monochrome, colours, !blink_on, pointer);
  // A blank without underline or reverse shows only its background, so a change of foreground or
  // bold alone needs no timer.
  auto plain_blank = [](const ScreenCell& c) {
    return Cp437ToUnicode(c.glyph) == U' ' && !c.look.underline && !c.look.reverse;
  };
  if (plain_blank(now) && plain_blank(other)) return now.look.bg != other.look.bg;
  return now.glyph != other.glyph || now.look.fg != other.look.fg ||
         now.look.bg != other.look.bg || now.look.bold != other.look.bold;
}

}  // namespace

bool FrameCells(const Frame& f, int colours, bool blink_on, int rows, int columns,
                std::vector<ScreenCell>& target) {
  CellLook black;
  if (!f.monochrome && colours >= 8) black.fg = black.bg = TerminalColour(0, colours);
  target.assign(std::size_t(rows) * std::size_t(columns), ScreenCell{' ', black});
  // The grid is already blanked, so a terminal too small for the page gets an empty screen and no
  // blink timer.
  if (rows < kRows || columns < kColumns) return false;
  bool blinking = false;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell cell = f.cells[row * kColumns + column];
      const bool pointer =
          f.mouse_cursor_visible && f.mouse_row == row + 1 && f.mouse_column == column + 1;
      // Rows are spaced by the terminal's width, not the page's: with 100 columns, row 2, column 5
      // is page cell 165 but target cell 205.
      ScreenCell& out = target[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
      out = Look(cell, f.monochrome, colours, blink_on, pointer);
      out.foreground_shows = f.cursor_visible && f.cursor_row == row + 1;
      if (out.look.blinks && !blinking)
        blinking = ChangesWithPhase(cell, f.monochrome, colours, blink_on, pointer);
    }
  }
  return blinking;
}

}  // namespace korvane::platform::host
