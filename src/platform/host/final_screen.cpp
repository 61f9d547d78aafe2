/*
 * Turns a frame into one string of escape sequences and glyphs that redraws it on a cleared
 * screen. A first pass over each row resolves the attributes to looks and finds how far the row
 * must be written; a second emits that stretch. The cursor is placed last, so that later output
 * continues from there.
 */
#include "platform/host/final_screen.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/host/palette.h"

namespace korvane::platform::host {
namespace {

std::string Sgr(const CellLook& look, int colours) {
  std::string s = "\033[0";
  if (look.bold) s += ";1";
  if (look.underline) s += ";4";
  if (look.blinks && !look.hidden) s += ";5";  // the terminal blinks it once we are gone
  if (look.reverse) s += ";7";
  const bool cube = colours >= 256;
  // Colour 4 gives ;34, or ;38;5;4 with 256 colours; a negative one keeps the default set by the
  // leading 0.
  if (look.fg >= 0) s += (cube ? ";38;5;" : ";3") + std::to_string(look.fg);
  if (look.bg >= 0) s += (cube ? ";48;5;" : ";4") + std::to_string(look.bg);
  return s + "m";
}

bool IsBlankGlyph(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 0xFF; }

std::string Cup(int row, int column) {
  return "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

std::string FinalScreenText(const Frame& frame, int colours,
                            const std::array<std::string, 256>* glyph_bytes) {
  // The reset comes before the erase because many terminals fill erased cells with the current
  // background.
  std::string out = "\033[0m\033[H\033[2J";
  int last_shown_row = 0;
  for (int row = 0; row < kRows; ++row) {
    CellLook looks[kColumns];
    int length = 0;
    for (int column = 0; column < kColumns; ++column) {
      const Cell cell = frame.cells[row * kColumns + column];
      looks[column] = LookOf(cell.attr, frame.monochrome, colours, /*blink_on=*/true);
      const bool blank = IsBlankGlyph(cell.ch) || looks[column].hidden;
      // A blank on a visible background still extends the row, and blanks before the last such
      // cell are written too.
      if (!blank || !ShowsBlackWhenBlank(looks[column], colours)) length = column + 1;
    }
    if (length == 0) continue;
    last_shown_row = row + 1;
    out += Cup(row + 1, 1);
    bool first = true;
    CellLook current;
    for (int column = 0; column < length; ++column) {
      const CellLook& look = looks[column];
      if (first || !(look == current)) out += Sgr(look, colours);
      first = false;
      current = look;
      const uint8_t ch = frame.cells[row * kColumns + column].ch;
      if (look.hidden) {
        out += ' ';
      } else if (glyph_bytes) {
        out += (*glyph_bytes)[ch];
      } else {
        out += Utf8Encode(Cp437ToUnicode(ch));
      }
    }
    out += "\033[0m";
  }
  if (frame.cursor_visible) {
    out += Cup(std::clamp(frame.cursor_row, 1, kRows), std::clamp(frame.cursor_column, 1, kColumns));
  } else if (last_shown_row == 0) {
    out += Cup(1, 1);
  } else {
    out += Cup(last_shown_row, 1) + "\r\n";  // scrolls when that was the terminal's last line
  }
  return out;
}

}  // namespace korvane::platform::host
