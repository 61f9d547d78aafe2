// The last screen of a run, as terminal output for the user's normal screen: it stays
// readable after the program has ended, with the shell prompt where the program left its
// cursor.
#pragma once
#include <string>

#include "platform/console.h"

namespace korvane::platform::host {

// The exact bytes: clear, the 25 rows with SGR colours (blank black cells at the end of a
// row left out), attributes reset, then the cursor at the frame's cursor when it is visible,
// else at the start of the line after the last row that shows anything.
std::string FinalScreenText(const Frame& frame, int colours);

}  // namespace korvane::platform::host
