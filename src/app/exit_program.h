// The normal end of a run: page 0 shown, a black screen and the farewell line.
#pragma once

#include "app/context.h"

namespace korvane::app {

inline constexpr const char* kFarewell = "Thank you for playing Korvane. The cards will wait for you.";

[[noreturn]] void ExitProgram(Context& ctx);

}  // namespace korvane::app
