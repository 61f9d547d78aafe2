// The command interpreter: the user's $SHELL (else /bin/sh), run interactively on the
// terminal, waited for.
#pragma once

namespace korvane::platform {

// Returns false when the shell could not be started.
bool RunInteractiveShell();

}  // namespace korvane::platform
