// Whether the terminal description named by TERM can carry a full-screen session. Kept apart
// because <term.h> turns capability names (cursor_visible, lines ...) into macros.
#pragma once
#include <string>

namespace korvane::platform::host {

// Reads the description for standard output's terminal without changing its modes; on
// refusal, error holds a one-line reason.
bool TerminalTypeUsable(const std::string& term, std::string& error);

// Makes the description of term the one in use without opening a terminal (for a writer
// whose bytes go elsewhere than a terminal); false when there is no such description.
bool LoadTerminalDescription(const std::string& term);
// Frees the description LoadTerminalDescription made the one in use.
void UnloadTerminalDescription();

// A sequence of the open terminal's description as it is to be written, its padding worked
// out; "" for a missing one.
std::string PaddedSequence(const char* sequence);

}  // namespace korvane::platform::host
