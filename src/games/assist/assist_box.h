// The assist's small framed boxes over the table: the question before a deal is given up, and
// a notice that closes on any key or click. Each puts back what it covered.
#pragma once
#include <string_view>

#include "input/input_context.h"

namespace korvane::games::assist {

inline constexpr std::string_view kGiveUpQuestion = "Give up this deal?";

// "Give up this deal?" with [ Yes - Y ] and [ No - N ]: Y, Enter or a click on Yes gives up;
// N, Esc or a click on No plays on. Other keys and clicks are ignored.
bool AskGiveUp(input::InputContext& ctx);
// One line of text in a box until a key or a click.
void ShowNotice(input::InputContext& ctx, std::string_view text);

// Where the boxes stand: the interior, rows and columns inclusive (the frame lies one cell
// outside it, the shadow two columns left of it and one row below).
inline constexpr int kBoxTop = 11, kBoxBottom = 12, kBoxLeft = 22, kBoxRight = 57;
inline constexpr int kYesRow = 12, kYesCol = 27, kNoCol = 43;
inline constexpr std::string_view kYesText = "[ Yes - Y ]", kNoText = "[ No - N ]";

}  // namespace korvane::games::assist
