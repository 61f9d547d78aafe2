// A game's mouse regions as data: rectangles of cells tested in order, each standing for a key
// (fixed, or a pile letter worked out from the column) or for the help screen.
#pragma once
#include <span>
#include <string>

#include "input/input_context.h"

namespace korvane::games::kit {

enum class HitAction { kKey, kHelp };

struct HitRegion {
  int top, bottom, left, right;  // rows and columns, inclusive
  std::string key;               // the key the place stands for; empty: the column rule
  // Column rule: key = the character first_code + (column + column_add) div 11.
  int first_code = 0;
  int column_add = 0;
  HitAction action = HitAction::kKey;

  bool Holds(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
};

// The first region holding the cell, or nullptr.
const HitRegion* RegionAt(std::span<const HitRegion> map, int row, int column);
// The key a click at `column` in the region gives.
std::string RegionKey(const HitRegion& region, int column);

// One click on a hit map: which region, the key it gives, and whether the right button made it.
struct MapClick {
  const HitRegion* region = nullptr;  // nullptr when the cell is no hot spot
  std::string key;
  bool right = false;
};
// False while no button is down; else waits for the release (one click is taken once) and
// looks the cell up.
bool TakeMapClick(input::InputContext& ctx, std::span<const HitRegion> map, MapClick& click);
// True when the click was on Help: that game's help screen is shown at once and the click
// gives no key.
bool ShowHelpIfClicked(input::InputContext& ctx, const MapClick& click, int game);

}  // namespace korvane::games::kit
