// A one-line text entry field drawn straight onto the screen (black on cyan) with the text
// cursor after the text. Typing appends, Backspace deletes from the end; Enter, Esc, F10 (when
// allowed) or a mouse click ends the entry, always keeping what was typed.
#pragma once
#include <string>

#include "input/input_context.h"

namespace korvane::scores {

// text: in, the starting text; out, what was typed (at most width characters).
// f10_flag: 1 lets F10 end the entry and is then set to 10; else F10 is ignored.
// outcome: set to "Exit" when Esc ended the entry, else unchanged.
// Keys that would corrupt a high-score file (double quote, CR, LF, Ctrl+Z, NUL) are refused.
void InputField(input::InputContext& ctx, int row, int column, std::string& text, int width,
                int& f10_flag, std::string& outcome);

}  // namespace korvane::scores
