/*
 * Checks scrolling inside a window by predicting every cell of the page from the picture taken
 * before the call. Cells outside the window must stay put, and the rows uncovered must be blanks
 * in the attribute of the first corner given.
 */
#include <gtest/gtest.h>

#include "screen/paint.h"
#include "screen/scroll.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

using platform::Cell;

// The window of these tests: rows 5..20, columns 10..60.
constexpr int kTop = 5, kLeft = 10, kBottom = 20, kRight = 60;

bool InWindow(int r, int c) { return r >= kTop && r <= kBottom && c >= kLeft && c <= kRight; }

// A test machine with a painted page 0, and its picture before any scroll; a test makes a fresh
// one for each call it compares.
struct Painted {
  testing::TestPc t;
  platform::VideoMemory before{false};
  Painted() {
    testing::PaintPattern(t.pc->video);
    // The corners get different attributes, so the colour of the blanks tells which corner the
    // fill came from. Both must be set before the picture is copied.
    t.pc->video.SetCell(0, kTop, kLeft, Cell{'a', 0x1F});
    t.pc->video.SetCell(0, kBottom, kRight, Cell{'b', 0x4E});
    before = t.pc->video;
  }
  Cell Old(int r, int c) const { return before.GetCell(0, r, c); }
  Cell Now(int r, int c) const { return t.pc->video.GetCell(0, r, c); }
};

TEST(ScreenScroll, EnoughLinesOrNoneBlankTheWholeWindow) {
  // The window is 16 rows high, so 16 or more clears it; 0 does too, and 256 has a low byte of 0.
  for (int lines : {0, 16, 17, 40, 256}) {
    Painted p;
    screen::ScrollUp(*p.t.ctx, kLeft, kTop, kRight, kBottom, lines);
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        ASSERT_EQ(p.Now(r, c), (InWindow(r, c) ? Cell{' ', 0x1F} : p.Old(r, c)))
            << "lines " << lines << " at " << r << "," << c;
  }
}

TEST(ScreenScroll, UpAndDownMoveTheWindowOneLine) {
  Painted up;
  screen::ScrollUp(*up.t.ctx, kLeft, kTop, kRight, kBottom, 1);
  Painted down;
  screen::ScrollDown(*down.t.ctx, kLeft, kTop, kRight, kBottom, 1);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (!InWindow(r, c)) {
        ASSERT_EQ(up.Now(r, c), up.Old(r, c));
        ASSERT_EQ(down.Now(r, c), down.Old(r, c));
        continue;
      }
      // Going up, row 5 takes old row 6 and row 20 is blanked; going down, row 20 takes old row 19
      // and row 5 is blanked.
      ASSERT_EQ(up.Now(r, c), (r == kBottom ? Cell{' ', 0x1F} : up.Old(r + 1, c))) << r << "," << c;
      ASSERT_EQ(down.Now(r, c), (r == kTop ? Cell{' ', 0x1F} : down.Old(r - 1, c)))
          << r << "," << c;
    }
  }
  EXPECT_EQ(up.t.pc->bios.cursor(0).row, kTop);
  EXPECT_EQ(up.t.pc->bios.cursor(0).column, kLeft);
}

TEST(ScreenScroll, ReversedCornersScrollTheSameWindowButFillFromTheFirstCorner) {
  Painted plain;
  screen::ScrollUp(*plain.t.ctx, kLeft, kTop, kRight, kBottom, 1);
  Painted reversed;
  screen::ScrollUp(*reversed.t.ctx, kRight, kBottom, kLeft, kTop, 1);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const Cell want = r == kBottom && InWindow(r, c) ? Cell{' ', 0x4E} : plain.Now(r, c);
      ASSERT_EQ(reversed.Now(r, c), want) << r << "," << c;
    }
  }
  EXPECT_EQ(reversed.t.pc->bios.cursor(0).row, kBottom);
  EXPECT_EQ(reversed.t.pc->bios.cursor(0).column, kRight);
}

TEST(ScreenScroll, OnlyTheLowByteOfEachArgumentCounts) {
  Painted plain;
  screen::ScrollDown(*plain.t.ctx, kLeft, kTop, kRight, kBottom, 2);
  Painted wide;
  // Modulo 256 these are the plain call's arguments: 266 gives column 10, 517 row 5 and 258 two
  // lines.
  screen::ScrollDown(*wide.t.ctx, kLeft + 256, kTop + 512, kRight + 256, kBottom + 256, 2 + 256);
  EXPECT_EQ(testing::DumpPage(wide.t.pc->video), testing::DumpPage(plain.t.pc->video));
}

}  // namespace
}  // namespace korvane
