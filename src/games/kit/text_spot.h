// The texts a game writes once at its start, such as its Quit and Help spots, with the hit
// region a click on them makes.
#pragma once
#include <string>
#include <string_view>

#include "games/kit/hit_map.h"
#include "screen/screen_context.h"

namespace korvane::games::kit {

struct TextSpot {
  std::string_view text;
  int row, column, attr;
};

void WriteSpot(screen::ScreenContext& ctx, const TextSpot& spot);
// The cells of the spot's text, `extra` more columns to its right, giving `key`.
HitRegion SpotRegion(const TextSpot& spot, std::string key, int extra = 0);
HitRegion SpotHelpRegion(const TextSpot& spot, int extra = 0);

}  // namespace korvane::games::kit
