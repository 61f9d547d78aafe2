// How an attribute byte looks on the terminal, for the live screen and the final screen alike.
#pragma once
#include <cstdint>

namespace korvane::platform::host {

struct CellLook {
  int fg = -1;  // terminal colour number; -1 is the terminal's own default
  int bg = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool hidden = false;  // the glyph is drawn as a blank
  bool blinks = false;  // the look changes with the blink phase
  bool operator==(const CellLook&) const = default;
};

// The terminal colour for CGA colour 0..15: fixed 256-colour cube entries, so the game looks
// the same in every terminal theme, or with fewer colours the ANSI colour of (cga & 7), the
// bright half being shown by bold.
int TerminalColour(int cga, int colours);

// attr: the cell's attribute byte. monochrome: show only what a monochrome display shows
// (also used when the terminal has fewer than 8 colours). blink_on: the phase in which
// blinking cells show their glyph. pointer: the mouse cursor is on this cell.
CellLook LookOf(uint8_t attr, bool monochrome, int colours, bool blink_on, bool pointer = false);

// Whether a blank cell of this look shows nothing but black (or the default background).
bool ShowsBlackWhenBlank(const CellLook& look, int colours);

}  // namespace korvane::platform::host
