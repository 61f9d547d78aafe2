#include "host/terminal/palette.h"

#include <array>
#include <utility>

namespace korvane::platform::host {
namespace {

constexpr std::array<int, 16> kCube = {16, 19, 34, 37, 124, 127, 130, 145,
                                       59, 63, 83, 87, 203, 207, 227, 231};
// CGA order (black, blue, green, cyan, red, magenta, brown, grey) in ANSI numbers.
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

bool Monochrome(bool monochrome, int colours) { return monochrome || colours < 8; }

}  // namespace

int TerminalColour(int cga, int colours) {
  return colours >= 256 ? kCube[cga & 15] : kAnsi[cga & 7];
}

CellLook LookOf(uint8_t attr, bool monochrome, int colours, bool blink_on, bool pointer) {
  CellLook look;
  const bool blink = attr & 0x80;
  if (Monochrome(monochrome, colours)) {
    const bool invisible = (attr & 0x77) == 0;
    look.reverse = (attr & 0x70) == 0x70;
    look.underline = !look.reverse && (attr & 0x07) == 1;  // the display underlines only on black
    look.bold = attr & 0x08;
    look.hidden = invisible;
    look.blinks = blink && !invisible;
    if (look.blinks && !blink_on) look.hidden = true;
    if (pointer) look.reverse = !look.reverse;
    return look;
  }
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  if (pointer) {
    if (fg == bg) {
      fg ^= 7, bg ^= 7;  // swapping equal colours would hide the pointer
    } else {
      std::swap(fg, bg);  // the background may now be a bright colour
    }
  }
  look.blinks = blink;
  const bool glyph_off = blink && !blink_on;
  if (glyph_off) fg = bg;
  look.fg = TerminalColour(fg, colours);
  look.bg = TerminalColour(bg, colours);
  look.bold = colours < 256 && fg >= 8 && !glyph_off;
  return look;
}

bool ShowsBlackWhenBlank(const CellLook& look, int colours) {
  if (look.reverse || look.underline) return false;
  return look.bg == -1 || look.bg == TerminalColour(0, colours);
}

}  // namespace korvane::platform::host
