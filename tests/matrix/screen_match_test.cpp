// The comparison of a terminal's screen with the logged one: what counts as a difference and
// what does not, and how a screen left for the shell lies on the terminal.
#include "matrix/screen_match.h"

#include <gtest/gtest.h>

namespace korvane::matrix {
namespace {

using support::LoggedCell;
using support::LoggedScreenRecord;

LoggedScreenRecord Logged(int rows, int columns, const std::string& state = "live") {
  LoggedScreenRecord s;
  s.state = state;
  s.rows = rows;
  s.columns = columns;
  s.cells.assign(std::size_t(rows * columns), LoggedCell{" ", 16, 16});
  return s;
}

// The terminal showing exactly what was logged.
TerminalScreen ShownAs(const LoggedScreenRecord& logged) {
  TerminalScreen s;
  s.rows = logged.rows;
  s.columns = logged.columns;
  for (const LoggedCell& c : logged.cells)
    s.cells.push_back(TerminalCell{c.glyph, c.fg, c.bg, c.bold, c.underline, c.reverse});
  s.cursor_visible = logged.cursor_mode != 0;
  s.cursor_row = logged.cursor_row;
  s.cursor_column = logged.cursor_column;
  return s;
}

TerminalCell& At(TerminalScreen& s, int row, int column) {
  return s.cells[std::size_t((row - 1) * s.columns + column - 1)];
}

TEST(ScreenMatch, WhatDiffersAndWhatDoesNot) {
  LoggedScreenRecord logged = Logged(2, 4);
  logged.cells[0] = LoggedCell{"A", 231, 19, true};
  logged.cells[5] = LoggedCell{" ", 83, 16, false, false, false, /*foreground_shows=*/true};
  logged.cells[6] = LoggedCell{" ", 83, 16, false, false, /*reverse=*/true};
  const struct {
    const char* what;
    int row, column;
    TerminalCell shown;
    bool differs;
  } cases[] = {
      {"another glyph", 1, 1, {"B", 231, 19, true}, true},
      {"another foreground", 1, 1, {"A", 145, 19, true}, true},
      {"bold lost", 1, 1, {"A", 231, 19, false}, true},
      {"another background", 1, 2, {" ", 16, 19}, true},
      {"underlined", 1, 2, {" ", 16, 16, false, true}, true},
      {"a blank's foreground and bold", 1, 2, {" ", 231, 16, true}, false},
      {"a no-break space for a blank", 1, 2, {"\u00a0", 16, 16}, false},
      {"a marked blank's foreground", 2, 2, {" ", 16, 16}, true},
      {"a reversed blank's foreground", 2, 3, {" ", 16, 16, false, false, true}, true},
      {"the default for black", 2, 4, {" ", 16, -1}, true},
  };
  EXPECT_EQ(ScreenDifference(logged, ShownAs(logged)), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalScreen shown = ShownAs(logged);
    At(shown, c.row, c.column) = c.shown;
    const std::string difference = ScreenDifference(logged, shown);
    EXPECT_EQ(!difference.empty(), c.differs) << difference;
    if (c.differs)
      EXPECT_NE(difference.find(std::to_string(c.row) + "," + std::to_string(c.column) + ": sent"),
                std::string::npos)
          << difference;
  }
}

TEST(ScreenMatch, ALiveScreenNeedsTheSizeAndTheCursor) {
  LoggedScreenRecord logged = Logged(2, 3);
  logged.cursor_mode = 1;
  logged.cursor_row = 2;
  logged.cursor_column = 3;
  TerminalScreen shown = ShownAs(logged);
  shown.cursor_column = 2;
  EXPECT_NE(ScreenDifference(logged, shown).find("the cursor is at 2,2, sent to 2,3"),
            std::string::npos);
  shown.cursor_visible = false;
  EXPECT_NE(ScreenDifference(logged, shown).find("the cursor is hidden"), std::string::npos);
  logged.cursor_mode = 0;
  EXPECT_EQ(ScreenDifference(logged, shown), "") << "a hidden cursor's place is no matter";
  EXPECT_NE(ScreenDifference(Logged(3, 3), shown).find("the log is of 3 x 3 cells"),
            std::string::npos);
}

// A final screen whose cursor went under the last row scrolled the terminal up a row; the
// shell's prompt then takes the cursor's row from the cursor on.
TEST(ScreenMatch, AScreenLeftForTheShellScrollsAndLeavesThePromptItsRow) {
  LoggedScreenRecord logged = Logged(3, 4, "final");
  logged.cells[8] = LoggedCell{"x", 145, 16};  // row 3
  logged.cursor_mode = 1;
  logged.cursor_row = 4;
  logged.cursor_column = 1;
  TerminalScreen shown;
  shown.rows = 3;
  shown.columns = 4;
  shown.cells.assign(12, TerminalCell{" ", 16, 16});
  At(shown, 2, 1) = TerminalCell{"x", 145, 16};  // up a row
  for (int column = 1; column <= 4; ++column) At(shown, 3, column) = TerminalCell{"$", -1, -1};
  EXPECT_EQ(ScreenDifference(logged, shown), "");
  At(shown, 1, 1) = TerminalCell{"y", 145, 16};
  EXPECT_NE(ScreenDifference(logged, shown).find("1,1: sent"), std::string::npos);

  // A cursor on the page: the prompt goes there, the rest is compared.
  logged.cursor_row = 2;
  logged.cursor_column = 3;
  TerminalScreen unscrolled = ShownAs(logged);
  At(unscrolled, 2, 3) = TerminalCell{"$", -1, -1};
  At(unscrolled, 2, 4) = TerminalCell{" ", -1, -1};
  EXPECT_EQ(ScreenDifference(logged, unscrolled), "");
  At(unscrolled, 2, 2) = TerminalCell{"$", -1, -1};
  EXPECT_NE(ScreenDifference(logged, unscrolled).find("2,2: sent"), std::string::npos);
}

}  // namespace
}  // namespace korvane::matrix
