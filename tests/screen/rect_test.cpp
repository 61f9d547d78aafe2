/*
 * Checks that a rectangle of cells survives a copy to a buffer and back, and that stacked windows
 * uncover what they hid. Each test builds its own test machine, makes the screen calls through
 * that machine's context and compares video memory afterwards. The window tests also follow the
 * depth count kept in the context.
 */
#include <gtest/gtest.h>

#include "screen/direct_write.h"
#include "screen/paint.h"
#include "screen/rect.h"
#include "screen/window_stack.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

using platform::Cell;

// 'A' (0x41) in attribute 0x1E becomes 0x1E41, the form in which the buffer holds a cell.
uint16_t Word(Cell c) { return uint16_t(c.ch | (c.attr << 8)); }

TEST(ScreenRect, SaveThenRestoreGivesTheRectangleBackExactly) {
  testing::TestPc t;
  auto& video = t.pc->video;
  testing::PaintPattern(video, 1);
  const platform::VideoMemory original = video;

  screen::RectBuffer buffer;
  screen::SaveRect(*t.ctx, buffer, 3, 5, 10, 40, 1, 0);
  // Both corners are included, so rows 3 to 10 and columns 5 to 40 put cell (r, c) at (r - 3) * 36
  // + (c - 5).
  ASSERT_EQ(buffer.size(), 8u * 36u);
  EXPECT_EQ(buffer[0], Word(original.GetCell(1, 3, 5)));  // character low, attribute high
  EXPECT_EQ(buffer[35], Word(original.GetCell(1, 3, 40)));
  EXPECT_EQ(buffer[36], Word(original.GetCell(1, 4, 5)));  // row by row
  EXPECT_EQ(buffer.back(), Word(original.GetCell(1, 10, 40)));

  video.FillPage(1, Cell{'x', 0x07});
  screen::RestoreRect(*t.ctx, buffer, 3, 5, 10, 40, 1, 0);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const bool inside = r >= 3 && r <= 10 && c >= 5 && c <= 40;
      ASSERT_EQ(video.GetCell(1, r, c), (inside ? original.GetCell(1, r, c) : Cell{'x', 0x07}))
          << r << "," << c;
    }
  EXPECT_EQ(testing::DumpPage(video, 0), testing::DumpPage(original, 0));
}

TEST(ScreenRect, WaitsPerCellOnlyOnAColourAdapterWithNoWait0) {
  struct Case {
    bool mono;
    int no_wait;
    bool paced;
  };
  // A no_wait of -1 turns the pauses off just as 1 does, and the monochrome adapter makes none
  // even with 0.
  for (const Case& c : {Case{false, 0, true}, Case{false, 1, false}, Case{false, -1, false},
                        Case{true, 0, false}}) {
    testing::TestPc t(testing::Adapter(c.mono));
    screen::RectBuffer buffer;
    screen::SaveRect(*t.ctx, buffer, 1, 1, 25, 80, 0, c.no_wait);
    screen::RestoreRect(*t.ctx, buffer, 1, 1, 25, 80, 0, c.no_wait);
    EXPECT_EQ(t.clock.slept_microseconds() > 0, c.paced) << c.mono << " " << c.no_wait;
  }
}

TEST(ScreenRect, MonochromeAdapterReadsPage0WhateverPageIsGiven) {
  testing::TestPc t(testing::Adapter(true));
  testing::PaintPattern(t.pc->video);
  screen::RectBuffer buffer;
  // Page 2 is asked for but the pattern is on page 0, where cell (2, 3) holds '2' in attribute 10:
  // word 0x0A32.
  screen::SaveRect(*t.ctx, buffer, 2, 2, 2, 3, 2, 1);
  ASSERT_EQ(buffer.size(), 2u);
  EXPECT_EQ(buffer[1], Word(t.pc->video.GetCell(0, 2, 3)));
}

TEST(ScreenWindow, NestedWindowsComeBackInReverseOrder) {
  testing::TestPc t;
  auto& ctx = *t.ctx;
  testing::PaintPattern(t.pc->video);
  const std::string original = testing::DumpPage(t.pc->video);

  screen::OpenWindow(ctx, 2, 2, 10, 30, 0);
  for (int r = 2; r <= 10; ++r) screen::WriteText(ctx, std::string(29, 'A'), r, 2, 0x1E, 0);
  const std::string with_a = testing::DumpPage(t.pc->video);
  // Overlaps the first window at rows 5 to 10, columns 5 to 30, so closing it must bring back A's
  // there.
  screen::OpenWindow(ctx, 5, 5, 20, 50, 0);
  for (int r = 5; r <= 20; ++r) screen::WriteText(ctx, std::string(46, 'B'), r, 5, 0x4F, 0);
  EXPECT_EQ(ctx.windows.window_depth, 2);

  screen::CloseWindow(ctx, 5, 5, 20, 50, 0);
  EXPECT_EQ(testing::DumpPage(t.pc->video), with_a);
  screen::CloseWindow(ctx, 2, 2, 10, 30, 0);
  EXPECT_EQ(testing::DumpPage(t.pc->video), original);
  EXPECT_EQ(ctx.windows.window_depth, 0);
}

TEST(ScreenWindow, CloseWithNoWindowOpenRestoresNothing) {
  testing::TestPc t;
  auto& ctx = *t.ctx;
  screen::OpenWindow(ctx, 1, 1, 5, 5, 0);
  screen::CloseWindow(ctx, 1, 1, 5, 5, 0);
  screen::WriteText(ctx, "after", 1, 1, 0x0F, 0);
  const std::string screen = testing::DumpPage(t.pc->video);
  // No window is open now; a close that reused the cells saved earlier would wipe out the text
  // written since.
  screen::CloseWindow(ctx, 1, 1, 5, 5, 0);
  EXPECT_EQ(testing::DumpPage(t.pc->video), screen);
  EXPECT_EQ(ctx.windows.window_depth, 0);
}

TEST(ScreenWindow, FifthNestedWindowPrintsAtTheCursorAndEndsTheProgram) {
  testing::TestPc t;
  auto& ctx = *t.ctx;
  for (int i = 0; i < 4; ++i) screen::OpenWindow(ctx, 1 + i, 1, 10 + i, 40, 0);
  EXPECT_EQ(ctx.windows.window_depth, 4);
  t.pc->bios.Locate(20, 10);
  try {
    screen::OpenWindow(ctx, 2, 2, 3, 3, 0);
    FAIL() << "the program went on";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_NE(exit.status, 0);
  }
  // The message's 22 characters fill columns 10 to 31, and the columns before the cursor stay
  // blank.
  EXPECT_EQ(t.Text(20, 10, 31), "Out of Bar Handles !!!");
  EXPECT_EQ(t.Text(20, 1, 9), std::string(9, ' '));
}

}  // namespace
}  // namespace korvane
