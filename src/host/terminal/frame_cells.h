// A frame laid out on the terminal as the writer draws it: the page at the top-left in its
// looks (the pointer's cell inverted, blinking cells in the blink's phase), the rest black,
// or the default background for a monochrome display, which shows no colours.
#pragma once
#include <vector>

#include "pc/console.h"
#include "host/terminal/screen_writer.h"

namespace korvane::platform::host {

// Fills target with rows x columns cells (the terminal is at least the page's size); returns
// whether a cell on it looks different in the blink's other phase, so needs the blink timer.
bool FrameCells(const Frame& frame, int colours, bool blink_on, int rows, int columns,
                std::vector<ScreenCell>& target);

}  // namespace korvane::platform::host
