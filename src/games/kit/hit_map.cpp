/*
 * Turns a mouse click into a region and its key, which the game then reads from the MapClick or
 * passes on to the help check.
 */
#include "games/kit/hit_map.h"

#include "input/mouse.h"

namespace korvane::games::kit {

const HitRegion* RegionAt(std::span<const HitRegion> map, int row, int column) {
  for (const HitRegion& region : map)
    if (region.Holds(row, column)) return &region;
  return nullptr;
}

std::string RegionKey(const HitRegion& region, int column) {
  if (!region.key.empty()) return region.key;
  // With first_code 64 and column_add 9, columns 2 to 12 give "A" and 13 to 23 give "B".
  return std::string(1, char(region.first_code + (column + region.column_add) / 11));
}

bool TakeMapClick(input::InputContext& ctx, std::span<const HitRegion> map, MapClick& click) {
  input::Click raw;
  if (!input::TakeClick(ctx, raw)) return false;
  // Clears an earlier result, so a click outside the regions returns true with no region and an
  // empty key.
  click = MapClick{};
  click.right = raw.right;
  click.region = RegionAt(map, raw.row, raw.column);
  if (click.region) click.key = RegionKey(*click.region, raw.column);
  return true;
}

bool ShowHelpIfClicked(input::InputContext& ctx, const MapClick& click, int game) {
  if (!click.region || click.region->action != HitAction::kHelp) return false;
  // Without a show_help callback nothing is shown, yet the click still counts as handled.
  if (ctx.show_help) ctx.show_help(game);
  return true;
}

}  // namespace korvane::games::kit
