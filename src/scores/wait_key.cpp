/*
 * Polls keyboard and mouse until one of them answers; a mouse press counts only after both buttons
 * are released, so the next poll does not see it again.
 */
#include "scores/wait_key.h"

#include "input/mouse.h"

namespace korvane::scores {

void WaitForKeyOrButton(input::InputContext& ctx) {
  for (;;) {
    if (!ctx.pc.InKey().empty()) return;
    int left = 0, right = 0;
    input::MouseButtons(ctx, left, right);
    if (left || right) {
      WaitForButtonsUp(ctx, left, right);
      return;
    }
  }
}

void WaitForButtonsUp(input::InputContext& ctx, int left, int right) {
  while (left || right) input::MouseButtons(ctx, left, right);
}

}  // namespace korvane::scores
