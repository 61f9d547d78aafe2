// Window scrolling through the video BIOS. Each corner is given column first, then row.
#pragma once

#include "screen/screen_context.h"

namespace korvane::screen {

void ScrollUp(ScreenContext& ctx, int left, int top, int right, int bottom, int lines);
void ScrollDown(ScreenContext& ctx, int left, int top, int right, int bottom, int lines);

}  // namespace korvane::screen
