// A game's help screen, shown over the current screen until a key or a click.
#pragma once

#include "app/context.h"

namespace korvane::app {

void ShowHelp(Context& ctx, int game);

}  // namespace korvane::app
