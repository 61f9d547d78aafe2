#include "screen/scroll.h"

#include <utility>

namespace korvane::screen {
namespace {

void Scroll(ScreenContext& ctx, bool up, int left, int top, int right, int bottom, int lines) {
  // The BIOS takes byte registers.
  left &= 0xFF, top &= 0xFF, right &= 0xFF, bottom &= 0xFF, lines &= 0xFF;
  platform::Bios& bios = ctx.pc.bios;
  const int page = bios.CurrentDisplayPage();
  // The fill attribute is the one at the corner given first, before the corners are put in
  // order; the cursor is left on that cell.
  bios.SetCursorPosition(page, top - 1, left - 1);
  const uint8_t fill = bios.ReadCell(page).attr;
  --left, --top, --right, --bottom;
  if (left >= right) std::swap(left, right);
  if (top >= bottom) std::swap(top, bottom);
  const int height = bottom - top + 1;
  if (lines >= height) lines = 0;  // the BIOS blanks the whole window for 0
  bios.ScrollWindow(up, lines, fill, top, left, bottom, right);
}

}  // namespace

void ScrollUp(ScreenContext& ctx, int left, int top, int right, int bottom, int lines) {
  Scroll(ctx, true, left, top, right, bottom, lines);
}

void ScrollDown(ScreenContext& ctx, int left, int top, int right, int bottom, int lines) {
  Scroll(ctx, false, left, top, right, bottom, lines);
}

}  // namespace korvane::screen
