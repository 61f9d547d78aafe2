// The mouse and sound toggles and their labels at rows 14 and 16, column 2.
#pragma once

#include "input/input_context.h"

namespace korvane::input {

// mouse_mode: -1 detect the driver, 0 off (cursor hidden), 1 on (cursor shown), other: no change.
void ShowToggles(InputContext& ctx, int mouse_mode, int sound);

}  // namespace korvane::input
