// What a terminal shows, read back from it: cells with their glyph, colours and attributes,
// and the cursor. Rows and columns are 1-based.
#pragma once
#include <string>
#include <vector>

namespace korvane::matrix {

// Colours as terminal colour numbers (0..255), -1 the terminal's own default, kDirectColour
// for a colour given as red, green and blue.
inline constexpr int kDirectColour = -2;

struct TerminalCell {
  std::string glyph = " ";  // UTF-8
  int fg = -1, bg = -1;
  bool bold = false, underline = false, reverse = false;
};

struct TerminalScreen {
  int rows = 0, columns = 0;
  std::vector<TerminalCell> cells;  // row by row
  bool cursor_visible = false;
  int cursor_row = 1, cursor_column = 1;

  const TerminalCell& at(int row, int column) const {
    return cells[std::size_t(row - 1) * std::size_t(columns) + std::size_t(column - 1)];
  }
  std::string RowText(int row) const;
  bool Shows(const std::string& text) const;  // on any row
};

// tmux's `capture-pane -p -e` output for a pane of rows x columns: a line a row, SGR changes
// in front of the cells they colour, the pen carried from one line to the next; cells the
// line leaves out are blank in the default colours.
TerminalScreen ParsePaneCapture(const std::string& text, int rows, int columns);

}  // namespace korvane::matrix
