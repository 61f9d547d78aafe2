// The last screen of a run, as terminal output for the user's normal screen: it stays
// readable after the program has ended, with the shell prompt where the program left its
// cursor.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "pc/console.h"
#include "host/terminal/screen_writer.h"

namespace korvane::platform::host {

// The exact bytes: clear, the 25 rows with SGR colours (blank black cells at the end of a
// row left out), attributes reset, then the cursor at the frame's cursor when it is visible,
// else at the start of the line after the last row that shows anything. Glyphs are UTF-8, or
// the bytes glyph_bytes gives for each code page 437 byte (a terminal of another encoding).
// The same screen as cells, for whoever needs to know what the terminal shows then: 25 x 80,
// a cell the text leaves out in the terminal's own look (blank, no colours), and where the
// cursor ends, 1-based; a row past the last when the text ended with a new line there, which
// scrolled the terminal up a row.
struct FinalScreen {
  std::vector<ScreenCell> cells;
  int cursor_row = 1;
  int cursor_column = 1;
};
FinalScreen FinalScreenCells(const Frame& frame, int colours);

std::string FinalScreenText(const Frame& frame, int colours,
                            const std::array<std::string, 256>* glyph_bytes = nullptr);

}  // namespace korvane::platform::host
