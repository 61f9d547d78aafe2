// Framed boxes: a filled box with a line frame, an optional bracketed title in its top border
// and an optional drop shadow, drawn straight into video memory, optionally growing out of its
// centre.
#pragma once
#include <string_view>

#include "screen/screen_context.h"

namespace korvane::screen {

// The box is given by its interior; the frame lies one cell outside it. style: 0 blanks,
// 1 single, 2 double, 3 double sides, 4 (and any other) double top and bottom. mode: bit 0
// grows the box from its centre, 2 or more adds the shadow (two columns left, one row below).
// Every cell is stored during a retrace on a colour adapter.
void DrawBox(ScreenContext& ctx, int left, int top, int right, int bottom, std::string_view title,
             int style, int mode, int fg, int bg, int page);

}  // namespace korvane::screen
