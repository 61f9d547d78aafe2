/*
 * Thin wrappers pass the mouse calls on to the emulated machine in ctx.pc, and TakeClick builds on
 * them to turn a press and its release into one text cell.
 */
#include "input/mouse.h"

#include "input/wait_input.h"

namespace korvane::input {

void MouseInit(InputContext& ctx, int& present) { present = ctx.pc.mouse.Init(); }
void MouseShow(InputContext& ctx) { ctx.pc.mouse.Show(); }
void MouseHide(InputContext& ctx) { ctx.pc.mouse.Hide(); }
void MouseButtons(InputContext& ctx, int& left, int& right) { ctx.pc.MouseButtons(left, right); }
void MousePosition(InputContext& ctx, int& x, int& y) { ctx.pc.mouse.Position(x, y); }
void MousePresses(InputContext& ctx, int& left_count, int& right_count) {
  // Pending input is pumped before the press counts are read.
  ctx.pc.Pump(0);
  ctx.pc.mouse.Presses(left_count, right_count);
}
void MouseSetPosition(InputContext& ctx, int x, int y) { ctx.pc.mouse.SetPosition(x, y); }
void MouseLimits(InputContext& ctx, int xmin, int ymin, int xmax, int ymax) {
  ctx.pc.mouse.Limits(xmin, ymin, xmax, ymax);
}

bool TakeClick(InputContext& ctx, Click& click) {
  int left = 0, right = 0;
  MouseButtons(ctx, left, right);
  if (!left && !right) return false;
  // The flags are copied before the wait, since the pointer is read only after the release.
  click.left = left != 0;
  click.right = right != 0;
  WaitForButtonsUp(ctx, left, right);
  int x = 0, y = 0;
  MousePosition(ctx, x, y);
  // Cells are 8 pixels each way, counted from 1: x = 639 gives column 80, y = 199 gives row 25.
  click.column = x / 8 + 1;
  click.row = y / 8 + 1;
  return true;
}

}  // namespace korvane::input
