/*
 * Turns a frame first into cells and then into one string of escape sequences. FinalScreenCells
 * settles looks, glyphs and the cursor; FinalScreenText writes from those cells, so the two agree
 * on what is shown. Rows are placed by absolute position, which lets empty rows be skipped: they
 * stay as the opening clear left them.
 */
#include "host/terminal/final_screen.h"

#include <algorithm>

#include "pc/cp437.h"
#include "host/terminal/palette.h"

namespace korvane::platform::host {
namespace {

std::string Sgr(const CellLook& look, int colours) {
  // Starting from 0 resets everything, so each sequence gives a whole look and attributes missing
  // from it are switched off.
  std::string s = "\033[0";
  if (look.bold) s += ";1";
  if (look.underline) s += ";4";
  if (look.blinks && !look.hidden) s += ";5";  // the terminal blinks it once we are gone
  if (look.reverse) s += ";7";
  const bool cube = colours >= 256;
  // Foreground 4 gives ";38;5;4" with 256 colours and ";34" otherwise; the short form needs a
  // single digit from 0 to 7. A negative colour adds nothing and leaves the terminal's default.
  if (look.fg >= 0) s += (cube ? ";38;5;" : ";3") + std::to_string(look.fg);
  if (look.bg >= 0) s += (cube ? ";48;5;" : ";4") + std::to_string(look.bg);
  return s + "m";
}

bool IsBlankGlyph(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 0xFF; }

std::string Cup(int row, int column) {
  return "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

FinalScreen FinalScreenCells(const Frame& frame, int colours) {
  FinalScreen screen;
  screen.cells.assign(std::size_t(kRows) * kColumns, ScreenCell{});
  int last_shown_row = 0;
  for (int row = 0; row < kRows; ++row) {
    int length = 0;
    for (int column = 0; column < kColumns; ++column) {
      const Cell cell = frame.cells[row * kColumns + column];
      ScreenCell& out = screen.cells[std::size_t(row) * kColumns + std::size_t(column)];
      out.look = LookOf(cell.attr, frame.monochrome, colours, /*blink_on=*/true);
      out.glyph = out.look.hidden ? uint8_t(' ') : cell.ch;
      const bool blank = IsBlankGlyph(cell.ch) || out.look.hidden;
      // A blank still counts when its look would show, such as on a coloured background; only the
      // run after the last such cell is cut.
      if (!blank || !ShowsBlackWhenBlank(out.look, colours)) length = column + 1;
    }
    // The blank black end of a row is left out, so the terminal shows its own look there.
    for (int column = length; column < kColumns; ++column)
      screen.cells[std::size_t(row) * kColumns + std::size_t(column)] = ScreenCell{};
    if (length > 0) last_shown_row = row + 1;
  }
  if (frame.cursor_visible) {
    // The frame's cursor is taken as 1-based and forced onto the screen, so 0 becomes 1.
    screen.cursor_row = std::clamp(frame.cursor_row, 1, kRows);
    screen.cursor_column = std::clamp(frame.cursor_column, 1, kColumns);
  } else if (last_shown_row > 0) {
    // If the bottom row shows something this is kRows + 1, the mark of a scrolled screen.
    screen.cursor_row = last_shown_row + 1;
  }
  return screen;
}

std::string FinalScreenText(const Frame& frame, int colours,
                            const std::array<std::string, 256>* glyph_bytes) {
  const FinalScreen screen = FinalScreenCells(frame, colours);
  // The reset comes before the clear because many terminals erase with the current background
  // colour.
  std::string out = "\033[0m\033[H\033[2J";
  int last_shown_row = 0;
  for (int row = 0; row < kRows; ++row) {
    const ScreenCell* cells = &screen.cells[std::size_t(row) * kColumns];
    int length = kColumns;
    // Both glyph and look must be plain: a space with a colour or attribute of its own stays in
    // the text.
    while (length > 0 && cells[length - 1].glyph == ' ' && cells[length - 1].look == CellLook{})
      --length;
    if (length == 0) continue;
    last_shown_row = row + 1;
    out += Cup(row + 1, 1);
    bool first = true;
    CellLook current;
    for (int column = 0; column < length; ++column) {
      const CellLook& look = cells[column].look;
      // The row's first cell writes its look even if it equals the default-made current; later
      // cells write only changes.
      if (first || !(look == current)) out += Sgr(look, colours);
      first = false;
      current = look;
      const uint8_t ch = cells[column].glyph;
      out += glyph_bytes ? (*glyph_bytes)[ch] : Utf8Encode(Cp437ToUnicode(ch));
    }
    out += "\033[0m";
  }
  // An entirely empty screen with a hidden cursor also comes here and ends at row 1, column 1.
  if (frame.cursor_visible || last_shown_row == 0) {
    out += Cup(screen.cursor_row, screen.cursor_column);
  } else {
    // Moving straight to a row below the terminal's last would stop at the last line, and the
    // prompt would overwrite it.
    out += Cup(last_shown_row, 1) + "\r\n";  // scrolls when that was the terminal's last line
  }
  return out;
}

}  // namespace korvane::platform::host
