// The mouse driver interface the system calls: flags are -1 for true and 0 for false, positions
// are pixels of the 640 x 200 text-mode space.
#pragma once

#include "input/input_context.h"

namespace korvane::input {

void MouseInit(InputContext& ctx, int& present);
void MouseShow(InputContext& ctx);
void MouseHide(InputContext& ctx);
void MouseButtons(InputContext& ctx, int& left, int& right);
void MousePosition(InputContext& ctx, int& x, int& y);
void MousePresses(InputContext& ctx, int& left_count, int& right_count);
void MouseSetPosition(InputContext& ctx, int x, int y);
void MouseLimits(InputContext& ctx, int xmin, int ymin, int xmax, int ymax);

// The pattern for taking one click: nullopt-like false when no button is down; otherwise waits
// for the release and gives the cell (1-based) under the pointer then, and which buttons were
// down at the first look.
struct Click {
  int row = 0;
  int column = 0;
  bool left = false;
  bool right = false;
};
bool TakeClick(InputContext& ctx, Click& click);

}  // namespace korvane::input
