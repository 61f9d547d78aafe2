// The program's outer loop: start-up, the background and toggles, the main menu and the
// game menus, and the road of a game from play to the score screen.
#pragma once

#include "app/context.h"
#include "app/run_choices.h"
#include "scores/play_record.h"

namespace korvane::app {

// Sets up the shared state and the services the lower layers call back into (the help screen
// of a game shows the assist keys when the run has them).
void ConnectServices(Context& ctx, const RunChoices& choices = {});

// Runs until the program ends (by throwing platform::ProgramExit). Every finished game is
// counted in record when one is given.
[[noreturn]] void RunKorvane(Context& ctx, scores::PlayRecord* record = nullptr,
                             const RunChoices& choices = {});

}  // namespace korvane::app
