// Direct writes into video memory: every code 0..255 is stored as a glyph, the cursor does
// not move, and a text longer than its row goes on at column 1 of the next row.
#pragma once
#include <string_view>

#include "screen/screen_context.h"

namespace korvane::screen {

void WriteText(ScreenContext& ctx, std::string_view text, int row, int column, int attr,
               int page);
// The same, each cell stored during a horizontal retrace on a colour adapter.
void WriteTextSynced(ScreenContext& ctx, std::string_view text, int row, int column, int attr,
                     int page);

}  // namespace korvane::screen
