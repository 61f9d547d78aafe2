// tmux's capture of a pane read back into cells: the SGR forms tmux writes, the pen carried
// from line to line, and the cells a line leaves out.
#include "matrix/terminal_screen.h"

#include <gtest/gtest.h>

namespace korvane::matrix {
namespace {

// One capture and the cell expected from it. Fields left out of cell keep TerminalCell's defaults,
// so a case also checks that nothing else was switched on.
struct Case {
  const char* what;
  const char* capture;
  int column;  // of the cell checked on row 1
  TerminalCell cell;
};

TEST(PaneCapture, SgrFormsBecomeColoursAndAttributes) {
  // Where a case turns something off, an "x" is written first with it on and the glyph in column 2
  // is the one checked.
  const Case cases[] = {
      {"256 colours", "\033[38;5;231m\033[48;5;19mA", 1, {"A", 231, 19}},
      {"the ANSI eight", "\033[31;44mB", 1, {"B", 1, 4}},
      {"the bright eight", "\033[91m\033[102mC", 1, {"C", 9, 10}},
      {"defaults back", "\033[31;44mx\033[39;49mD", 2, {"D", -1, -1}},
      {"bold, underline, reverse", "\033[1m\033[4m\033[7mE", 1, {"E", -1, -1, true, true, true}},
      {"each turned off", "\033[1;4;7mx\033[22;24;27mF", 2, {"F", -1, -1}},
      {"a reset of everything", "\033[1;31;44mx\033[0mG", 2, {"G", -1, -1}},
      {"an empty reset", "\033[1;31mx\033[mH", 2, {"H", -1, -1}},
      {"direct colour", "\033[38;2;1;2;3mI", 1, {"I", kDirectColour, -1}},
      {"colons", "\033[38:5:124mJ", 1, {"J", 124, -1}},
      {"UTF-8 glyphs", "\u2500\u2665K", 2, {"\u2665", -1, -1}},
      {"a sequence not SGR", "\033[?25lL", 1, {"L", -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Wide and tall enough for each capture above, so no case depends on cutting.
    const TerminalScreen screen = ParsePaneCapture(c.capture, 2, 5);
    const TerminalCell& got = screen.at(1, c.column);
    EXPECT_EQ(got.glyph, c.cell.glyph);
    EXPECT_EQ(got.fg, c.cell.fg);
    EXPECT_EQ(got.bg, c.cell.bg);
    EXPECT_EQ(got.bold, c.cell.bold);
    EXPECT_EQ(got.underline, c.cell.underline);
    EXPECT_EQ(got.reverse, c.cell.reverse);
  }
}

TEST(PaneCapture, ThePenCarriesAcrossLinesAndMissingCellsAreBlank) {
  // Background 34 is set once, before "a", and still holds for "c" and "d"; the 49 comes after
  // them. The last newline moves to row 3, where nothing is written.
  const TerminalScreen screen = ParsePaneCapture("\033[48;5;34mab\ncd\033[49m\n", 3, 4);
  EXPECT_EQ(screen.RowText(1), "ab  ");
  EXPECT_EQ(screen.at(2, 1).bg, 34) << "no reset at the line's end";
  EXPECT_EQ(screen.at(2, 2).glyph, "d");
  // The pen still had background 34 when the first line ended, but a cell that was never written
  // does not take it.
  EXPECT_EQ(screen.at(1, 3).bg, -1) << "left out by the capture";
  EXPECT_EQ(screen.RowText(3), "    ");
  EXPECT_TRUE(screen.Shows("cd"));
  // "b" ends the first line and "c" begins the second; a match must lie within one row.
  EXPECT_FALSE(screen.Shows("bc"));
  // "e", "f" and "g" fall in columns 5 to 7 of a pane 4 wide and are dropped, not wrapped.
  const TerminalScreen wide = ParsePaneCapture("abcdefg", 1, 4);
  EXPECT_EQ(wide.RowText(1), "abcd") << "a line longer than the pane is cut";
}

}  // namespace
}  // namespace korvane::matrix
