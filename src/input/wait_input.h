// The waits of the help screen, the score box and the high-score table: a key or a click ends
// them.
#pragma once

#include "input/input_context.h"

namespace korvane::input {

// Returns when a key is waiting (it is read and thrown away) or a button is pressed. The
// buttons are read on every pass whether mouse control is on or off. A press ends the wait,
// and its release is taken before returning, so that the same click does not also end the
// name entry or pick an item of the menu that comes next.
void WaitForKeyOrButton(InputContext& ctx);

// Reads the buttons until both are up (left and right: the state last read). Keys typed
// meanwhile stay in the buffer.
void WaitForButtonsUp(InputContext& ctx, int left, int right);

}  // namespace korvane::input
