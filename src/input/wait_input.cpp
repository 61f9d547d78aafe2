/*
 * Polls the keyboard and the mouse buttons in turn until either ends the wait.
 */
#include "input/wait_input.h"

#include "input/mouse.h"

namespace korvane::input {

void WaitForKeyOrButton(InputContext& ctx) {
  for (;;) {
    if (!ctx.pc.InKey().empty()) return;
    int left = 0, right = 0;
    MouseButtons(ctx, left, right);
    if (left || right) {
      WaitForButtonsUp(ctx, left, right);
      return;
    }
  }
}

// With both arguments zero it returns without reading the mouse.
void WaitForButtonsUp(InputContext& ctx, int left, int right) {
  while (left || right) MouseButtons(ctx, left, right);
}

}  // namespace korvane::input
