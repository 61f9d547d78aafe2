/*
 * Draws fixed texts and derives their click regions from the same position and length.
 */
#include "games/kit/text_spot.h"

#include <utility>

#include "screen/direct_write.h"

namespace korvane::games::kit {

void WriteSpot(screen::ScreenContext& ctx, const TextSpot& spot) {
  screen::WriteText(ctx, spot.text, spot.row, spot.column, spot.attr, 0);
}

// The right edge is inclusive, hence the -1: 12 characters at column 2 with extra 6 end at column
// 19.
HitRegion SpotRegion(const TextSpot& spot, std::string key, int extra) {
  HitRegion region{spot.row, spot.row, spot.column,
                   spot.column + int(spot.text.size()) - 1 + extra, std::move(key)};
  return region;
}

// The key stays empty, so RegionKey would fall back on the column rule; callers must go by the
// action.
HitRegion SpotHelpRegion(const TextSpot& spot, int extra) {
  HitRegion region = SpotRegion(spot, "", extra);
  region.action = HitAction::kHelp;
  return region;
}

}  // namespace korvane::games::kit
