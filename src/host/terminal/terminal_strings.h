// The writer's sequences from the terminal description in use (the session's, or one a test
// loaded with LoadTerminalDescription).
#pragma once
#include "host/terminal/screen_writer.h"

namespace korvane::platform::host {

TerminalStrings DescriptionStrings();

}  // namespace korvane::platform::host
