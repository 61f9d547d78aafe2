// A game's title written downwards in the last column, one empty row between letters.
#pragma once
#include <string_view>

#include "screen/screen_context.h"

namespace korvane::cards {

void ShowTitle(screen::ScreenContext& ctx, std::string_view title, int first_row);

}  // namespace korvane::cards
