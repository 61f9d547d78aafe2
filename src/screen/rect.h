// Saved rectangles: the cells of a screen rectangle as 16-bit words (character low byte,
// attribute high byte), row by row, with no header.
#pragma once
#include <cstdint>
#include <vector>

#include "screen/screen_context.h"

namespace korvane::screen {

using RectBuffer = std::vector<uint16_t>;

void SaveRect(ScreenContext& ctx, RectBuffer& buffer, int top, int left, int bottom, int right,
              int page, int no_wait);
void RestoreRect(ScreenContext& ctx, const RectBuffer& buffer, int top, int left, int bottom,
                 int right, int page, int no_wait);

}  // namespace korvane::screen
