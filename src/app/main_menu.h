// The program's outer loop: start-up, the background and toggles, the main menu and the
// game menus, and the road of a game from play to the score screen.
#pragma once

#include "app/context.h"
#include "scores/play_record.h"

namespace korvane::app {

// Sets up the shared state and the services the lower layers call back into.
void ConnectServices(Context& ctx);

// Runs until the program ends (by throwing platform::ProgramExit). Every finished game is
// counted in record when one is given.
[[noreturn]] void RunKorvane(Context& ctx, scores::PlayRecord* record = nullptr);

}  // namespace korvane::app
