// The writer's sequences from the terminal description in use (the session's, or one a test
// loaded with LoadTerminalDescription).
#pragma once
#include <string>

#include "host/terminal/screen_writer.h"

namespace korvane::platform::host {

TerminalStrings DescriptionStrings();

// A string capability of the description in use, "" where it has none.
std::string Capability(const char* name);

}  // namespace korvane::platform::host
