// Whether a terminal shows the screen the program logged that it sent, cell by cell.
#pragma once
#include <string>

#include "matrix/terminal_screen.h"
#include "support/screen_log_reader.h"

namespace korvane::matrix {

// Empty when every cell matches: the glyph, the background, reverse and underline; the
// foreground and bold where the foreground shows (a glyph that is not blank, a reversed or
// underlined cell, or one the program marked as showing it); the cursor of a live screen.
// A screen left for a shell (at exit, or for the shell escape) lies on the terminal as the
// final text leaves it, scrolled up a row when its cursor went past the last, and the
// cursor's row from the cursor on is the shell's. Otherwise the first cells that differ,
// each with both rows as text.
std::string ScreenDifference(const support::LoggedScreenRecord& logged,
                             const TerminalScreen& shown);

}  // namespace korvane::matrix
