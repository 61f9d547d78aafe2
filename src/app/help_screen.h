// A game's help screen, shown over the current screen until a key or a click; with
// assist_keys, the assist keys' lines over it.
#pragma once

#include "app/context.h"

namespace korvane::app {

void ShowHelp(Context& ctx, int game, bool assist_keys = false);

}  // namespace korvane::app
