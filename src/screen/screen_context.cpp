/*
 * Turns the mono flag into a fixed colour set.
 */
#include "screen/screen_context.h"

namespace korvane::screen {

ColourSettings ColourSettingsFor(int mono) {
  if (mono == 1) return ColourSettings{kMonoLabelAttr, 0, 0, 15, 15};
  // Every mono value but 1 lands here.
  return ColourSettings{kLabelAttr, 1, 4, 0, 0};
}

}  // namespace korvane::screen
