// The assist keys' lines, drawn in a framed box over a game's help screen while the run has
// them; the help image itself stays as it is.
#pragma once
#include <array>
#include <string_view>

#include "app/context.h"

namespace korvane::app {

inline constexpr std::array<std::string_view, 4> kAssistHelpLines = {
    "Backspace  undo    Ctrl+Y  redo",
    "?  hint (the solver sees the face-down cards)",
    "Enter  finish by itself",
    "Esc  asks before the deal is given up",
};
inline constexpr std::string_view kAssistHelpTitle = " Assist keys ";

// Where the box stands: its interior, rows and columns inclusive, over the lower right of the
// help text (the frame one cell outside, inside the help screen's own frame).
inline constexpr int kAssistHelpTop = 20, kAssistHelpLeft = 31;
inline constexpr int kAssistHelpBottom = kAssistHelpTop + int(kAssistHelpLines.size()) - 1;
inline constexpr int kAssistHelpRight = 77;

void DrawAssistHelp(Context& ctx);

}  // namespace korvane::app
