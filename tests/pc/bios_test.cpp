/*
 * Checks the text screen by acting through Bios or on VideoMemory directly, then reading cells,
 * cursor and pages back. Cell rows and columns count from 1, while ScrollWindow takes its corners
 * from 0.
 */
#include <gtest/gtest.h>

#include "pc/bios.h"

namespace korvane::platform {
namespace {

std::string Row(const VideoMemory& v, int row, int from = 1, int to = 80) {
  std::string s;
  for (int c = from; c <= to; ++c) s += char(v.GetCell(0, row, c).ch);
  return s;
}

TEST(Bios, ClearUsesTheCurrentColourAndHomesTheCursor) {
  VideoMemory v;
  Bios bios(v);
  bios.Locate(10, 10);
  bios.Color(1, 0);
  bios.ClearScreen();
  EXPECT_EQ(v.GetCell(0, 25, 80).attr, 0x01);
  EXPECT_EQ(bios.cursor(0).row, 1);
  EXPECT_EQ(bios.cursor(0).column, 1);
  // 29 is 16 + 13: the 16 becomes the blink bit 0x80 and 13 the foreground 0x0D; 9 & 7 leaves
  // background 1, or 0x10.
  bios.Color(29, 9);  // blinking light magenta; background keeps its low bits
  EXPECT_EQ(bios.current_attr(), 0x9D);
}

TEST(Bios, PrintWrapsAndScrollsAtTheBottom) {
  VideoMemory v;
  Bios bios(v);
  bios.ClearScreen();
  // 80 of the 85 fill row 1 and 5 wrap to row 2; ending the line then puts the cursor on row 3.
  bios.Print(std::string(85, 'x'), true);
  EXPECT_EQ(Row(v, 2, 1, 6), "xxxxx ");
  EXPECT_EQ(bios.cursor(0).row, 3);
  bios.Locate(25, 1);
  bios.Print("last", true);  // ends the line on the bottom row: the page scrolls
  EXPECT_EQ(Row(v, 24, 1, 4), "last");
  EXPECT_EQ(Row(v, 1, 1, 6), "xxxxx ");
  EXPECT_EQ(bios.cursor(0).row, 25);
}

TEST(Bios, ScrollWindowMovesOnlyTheWindowAndFills) {
  VideoMemory v;
  Bios bios(v);
  // Row 1 is all A, row 2 all B and so on, so a letter tells which row a cell came from.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) v.SetCell(0, r, c, Cell{uint8_t('A' + r - 1), 0x07});
  bios.ScrollWindow(true, 1, 0x1F, 1, 1, 3, 2);  // rows 2..4, columns 2..3 (1-based)
  EXPECT_EQ(Row(v, 2, 1, 4), "BCCB");
  EXPECT_EQ(Row(v, 3, 1, 4), "CDDC");
  EXPECT_EQ(Row(v, 4, 1, 4), "D  D");
  EXPECT_EQ(v.GetCell(0, 4, 2).attr, 0x1F);
  bios.ScrollWindow(false, 0, 0x20, 1, 1, 3, 2);  // 0 lines blanks the window
  EXPECT_EQ(Row(v, 2, 1, 4), "B  B");
  EXPECT_EQ(Row(v, 5, 1, 4), "EEEE");
}

TEST(Bios, PagesOfTheMonochromeAdapterAreOne) {
  VideoMemory v(true);
  v.SetCell(2, 1, 1, Cell{'Z', 0x70});
  EXPECT_EQ(v.GetCell(0, 1, 1).ch, 'Z');
  Bios bios(v);
  bios.SetPages(2, 2);
  EXPECT_EQ(bios.visual_page(), 0);
}

TEST(VideoMemoryBounds, WritesOutsideThePageAreIgnored) {
  VideoMemory v;
  v.SetCell(0, 26, 1, Cell{'X', 0x07});
  v.SetCell(0, 0, 81, Cell{'X', 0x07});
  // Cell 2048, at two bytes a cell, would begin at byte 4096, just past the page.
  v.SetCellAt(0, 2048, Cell{'X', 0x07});
  v.WriteByte(0, 4096, 'X');
  for (int p = 0; p < kColourPages; ++p)
    for (int i = 0; i < kPageBytes; ++i) ASSERT_NE(v.ReadByte(p, i), 'X');
}

}  // namespace
}  // namespace korvane::platform
