/*
 * Keeps the cells under pop-up windows and puts them back on closing. The depth counts open
 * windows and the top one uses slot depth - 1, so windows must close in reverse order, with the
 * corners they were opened with.
 */
#include "screen/window_stack.h"

#include "screen/rect.h"
#include "screen/screen_context.h"

namespace korvane::screen {

void OpenWindow(ScreenContext& ctx, int top, int left, int bottom, int right, int page) {
  WindowStack& w = ctx.windows;
  ++w.window_depth;
  if (w.window_depth > WindowStack::kSlots) {
    ctx.pc.bios.Print("Out of Bar Handles !!!", true);
    ctx.pc.EndProgram(1);
  }
  RectBuffer& slot = w.slots[w.window_depth - 1];
  slot =
      RectBuffer(std::size_t((bottom - top + 1) & 0xFF) * std::size_t((right - left + 1) & 0xFF));
  SaveRect(ctx, slot, top, left, bottom, right, page, 1);
}

void CloseWindow(ScreenContext& ctx, int top, int left, int bottom, int right, int page) {
  WindowStack& w = ctx.windows;
  // With no window open, nothing is restored and the depth stays 0.
  if (w.window_depth >= 1 && w.window_depth <= WindowStack::kSlots)
    RestoreRect(ctx, w.slots[w.window_depth - 1], top, left, bottom, right, page, 1);
  if (w.window_depth > 0) --w.window_depth;
}

}  // namespace korvane::screen
