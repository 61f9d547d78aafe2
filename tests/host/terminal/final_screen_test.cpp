/*
 * Builds small frames of PC text cells and checks what is left on the terminal from them, first as
 * the exact escape text, then as a grid of cells with a cursor. Write fills the frames, and each
 * test compares either the whole output or just the part it is about. The expected strings fix the
 * order of the output: clear, then each shown row with its colours, then the cursor. The last test
 * checks that FinalScreenCells agrees with the same rules for blanks, black text and cursor.
 */
#include "host/terminal/final_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace korvane::platform::host {
namespace {

// Colours are reset before the erase because many terminals fill an erased screen with the current
// background.
constexpr std::string_view kClear = "\033[0m\033[H\033[2J";
// Attribute 0x07 in 256 colours: foreground 145 on background 16. The leading 0 resets whatever
// the run before it had set, such as blinking.
constexpr std::string_view kGrey256 = "\033[0;38;5;145;48;5;16m";

// Row and column count from 1, as in the cursor sequences, while cells count from 0: row 2, column
// 1 is cell kColumns. Nothing is clipped, so a text too long for its row runs on into the next,
// and the caller must keep it inside the frame.
void Write(Frame& f, int row, int column, std::string_view text, uint8_t attr = 0x07) {
  for (char c : text) f.cells[(row - 1) * kColumns + (column++ - 1)] = Cell{uint8_t(c), attr};
}

bool EndsWith(const std::string& s, std::string_view tail) {
  // The length is compared first because the unsigned subtraction would wrap for a short s and
  // compare would then throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(HostFinalScreen, BlankScreenIsClearedWithTheCursorAtTheTop) {
  EXPECT_EQ(FinalScreenText(Frame{}, 256), std::string(kClear) + "\033[1;1H");
}

TEST(HostFinalScreen, RowsArePrintedWithTrailingBlackBlanksLeftOut) {
  Frame f;
  Write(f, 1, 1, "Thanks for playing");
  Write(f, 3, 3, "Bye");
  // Row 2 is blank and gets no output at all, while the two blanks before "Bye" are printed in its
  // colours. The line break after the final move to row 3 puts the prompt on row 4.
  EXPECT_EQ(FinalScreenText(f, 256),
            std::string(kClear) + "\033[1;1H" + std::string(kGrey256) + "Thanks for playing\033[0m" +
                "\033[3;1H" + std::string(kGrey256) + "  Bye\033[0m" + "\033[3;1H\r\n");
}

TEST(HostFinalScreen, VisibleCursorPutsThePromptWhereTheProgramLeftIt) {
  Frame f;
  Write(f, 4, 1, "File not found");
  f.cursor_visible = true;
  f.cursor_row = 6;
  f.cursor_column = 3;
  EXPECT_TRUE(EndsWith(FinalScreenText(f, 256), "\033[0m\033[6;3H"));
}

TEST(HostFinalScreen, InvisibleCursorGoesBelowTheLastRowShown) {
  Frame f;
  Write(f, 25, 80, "x");
  // On the bottom row the line break makes the terminal scroll, so the prompt still gets a line of
  // its own.
  EXPECT_TRUE(EndsWith(FinalScreenText(f, 256), "\033[0m\033[25;1H\r\n"));
  Frame coloured_blank;
  Write(coloured_blank, 10, 1, " ", 0x10);  // a blue blank shows
  EXPECT_TRUE(EndsWith(FinalScreenText(coloured_blank, 256), "\033[10;1H\r\n"));
}

TEST(HostFinalScreen, ColouredCellsCarryTheirSgr) {
  Frame f;
  Write(f, 2, 2, "A", 0x1E);
  Write(f, 2, 3, "\x03", 0x9C);  // blinking light red heart on blue
  // 0x9C splits into the blink bit, background 1 (blue) and foreground 12 (light red), hence the 5
  // and the colours 203 on 19.
  EXPECT_NE(FinalScreenText(f, 256).find("\033[2;1H" + std::string(kGrey256) + " " +
                                         "\033[0;38;5;227;48;5;19mA" +
                                         "\033[0;5;38;5;203;48;5;19m\u2665\033[0m"),
            std::string::npos);
  // With 8 colours, brightness becomes bold: foreground 14 turns into 1;33 and 12 into 1;31. Blue
  // is 1 on the PC but 4 in SGR, so the background is 44.
  EXPECT_NE(FinalScreenText(f, 8).find("\033[0;1;33;44mA\033[0;1;5;31;44m\u2665\033[0m"),
            std::string::npos);
}

TEST(HostFinalScreen, BackgroundBlanksToTheEndOfARowAreKept) {
  Frame f;
  Write(f, 1, 1, std::string(kColumns, ' '), 0x17);
  const std::string text = FinalScreenText(f, 256);
  EXPECT_NE(text.find("\033[0;38;5;145;48;5;19m" + std::string(kColumns, ' ') + "\033[0m"),
            std::string::npos);
}

TEST(HostFinalScreen, MonochromeUsesAttributesOnly) {
  Frame f;
  f.monochrome = true;
  Write(f, 1, 1, "Rev", 0x70);
  Write(f, 1, 4, "ul", 0x01);
  Write(f, 1, 6, "secret", 0x00);  // invisible, and trailing: left out
  // Invisible letters before a glyph that shows must hold their columns, but are sent as three
  // blanks so that the text stays hidden.
  Write(f, 2, 1, "mid", 0x00);
  Write(f, 2, 4, "!", 0x0F);
  EXPECT_EQ(FinalScreenText(f, 256), std::string(kClear) + "\033[1;1H\033[0;7mRev\033[0;4mul\033[0m" +
                                         "\033[2;1H\033[0m   \033[0;1m!\033[0m\033[2;1H\r\n");
}

// The cells are what the text leaves on the terminal: a black blank between glyphs keeps its
// colours, as does black text before a glyph that shows; the black end of a row and the rows
// not written show the terminal's own look; the cursor goes where the text leaves it.
TEST(HostFinalScreen, CellsAreWhatTheTextLeavesOnTheTerminal) {
  Frame f;
  Write(f, 1, 1, "a b");
  Write(f, 2, 1, "hid", 0x00);  // black on black
  Write(f, 2, 4, "x", 0x1E);
  const FinalScreen screen = FinalScreenCells(f, 256);
  ASSERT_EQ(screen.cells.size(), std::size_t(kRows * kColumns));
  const auto at = [&](int row, int column) {
    return screen.cells[std::size_t((row - 1) * kColumns + column - 1)];
  };
  EXPECT_EQ(at(1, 1).glyph, 'a');
  EXPECT_EQ(at(1, 2).glyph, ' ');
  EXPECT_EQ(at(1, 2).look, (CellLook{145, 16}));
  EXPECT_EQ(at(1, 4).look, CellLook{});
  // In colour the hidden letter itself is kept, since 16 on 16 already hides it; the monochrome
  // text above replaces it with a blank.
  EXPECT_EQ(at(2, 1).glyph, 'h');
  EXPECT_EQ(at(2, 1).look, (CellLook{16, 16}));
  EXPECT_EQ(at(2, 4).look, (CellLook{227, 19}));
  EXPECT_EQ(at(25, 80).look, CellLook{});
  // Row 2 is the last one shown and the cursor is invisible, so it ends up one row below.
  EXPECT_EQ(screen.cursor_row, 3);
  EXPECT_EQ(screen.cursor_column, 1);

  Write(f, 25, 1, "last");
  // 26 is one past the frame's 25 rows, so code that uses this row as an index into cells must
  // allow for it.
  EXPECT_EQ(FinalScreenCells(f, 256).cursor_row, 26) << "the text scrolls to put it there";
  f.cursor_visible = true;
  f.cursor_row = 7;
  f.cursor_column = 9;
  EXPECT_EQ(FinalScreenCells(f, 256).cursor_row, 7);
  EXPECT_EQ(FinalScreenCells(f, 256).cursor_column, 9);
  EXPECT_EQ(FinalScreenCells(Frame{}, 256).cursor_row, 1);
}

}  // namespace
}  // namespace korvane::platform::host
