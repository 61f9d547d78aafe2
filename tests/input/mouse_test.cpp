/*
 * Checks the mouse calls against a scripted console, with and without a pointer. A test resets the
 * mouse with MouseInit before it queues events or moves the pointer, then reads the result back
 * through the other calls. Queued events and Click use text rows and columns counted from 1, while
 * MousePosition, MouseSetPosition and MouseLimits work in pixels.
 */
#include <gtest/gtest.h>

#include "input/mouse.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

TEST(Mouse, NoDriverMeansEveryOperationIsInert) {
  testing::TestPc t({.pointer = false});
  // All start at 1, so a call that left its outputs untouched would fail the checks for 0.
  int present = 1, left = 1, right = 1, x = 1, y = 1, lc = 1, rc = 1;
  input::MouseInit(*t.ctx, present);
  EXPECT_EQ(present, 0);
  t.console.QueueClick(5, 5);
  input::MouseButtons(*t.ctx, left, right);
  input::MousePosition(*t.ctx, x, y);
  input::MousePresses(*t.ctx, lc, rc);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(lc, 0);
  EXPECT_EQ(rc, 0);
}

TEST(Mouse, VisibilityCounterNeedsAShowForEveryHide) {
  testing::TestPc t;
  int present = 0;
  input::MouseInit(*t.ctx, present);
  EXPECT_EQ(present, -1);
  EXPECT_FALSE(t.pc->mouse.cursor_visible());  // a reset hides it
  input::MouseShow(*t.ctx);
  input::MouseShow(*t.ctx);  // already visible: no change
  EXPECT_TRUE(t.pc->mouse.cursor_visible());
  // Two hides need two shows. The extra show above banked nothing, so the first show below still
  // leaves the cursor hidden.
  input::MouseHide(*t.ctx);
  input::MouseHide(*t.ctx);
  input::MouseShow(*t.ctx);
  EXPECT_FALSE(t.pc->mouse.cursor_visible());
  input::MouseShow(*t.ctx);
  EXPECT_TRUE(t.pc->mouse.cursor_visible());
}

TEST(Mouse, APressAndReleaseInOneReadAreSeenAsDownThenUp) {
  testing::TestPc t;
  int present = 0, left = 0, right = 0, x = 0, y = 0;
  input::MouseInit(*t.ctx, present);
  t.console.QueueClick(14, 5, 2);
  // One read must not swallow the click: the press is reported first as -1, the release by the
  // next read.
  input::MouseButtons(*t.ctx, left, right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, -1);
  input::MouseButtons(*t.ctx, left, right);
  EXPECT_EQ(right, 0);
  input::MousePosition(*t.ctx, x, y);
  // Cells are 8 pixels each way: (5 - 1) * 8 = 32 and (14 - 1) * 8 = 104.
  EXPECT_EQ(x, 32);  // column 5, row 14 in pixels
  EXPECT_EQ(y, 104);
}

TEST(Mouse, HeldButtonIsTakenWhereItIsLetGo) {
  testing::TestPc t;
  int present = 0;
  input::MouseInit(*t.ctx, present);
  t.console.QueueMouse(3, 3, 1);
  t.console.QueueIdle(5);
  t.console.QueueMouse(4, 10, 1);  // dragged while held
  t.console.QueueMouse(6, 20, 0);  // let go here
  input::Click click;
  ASSERT_TRUE(input::TakeClick(*t.ctx, click));
  EXPECT_TRUE(click.left);
  EXPECT_EQ(click.row, 6);
  EXPECT_EQ(click.column, 20);
}

TEST(Mouse, PressesAreCountedAndClearedByReading) {
  testing::TestPc t;
  int present = 0, lc = 0, rc = 0;
  input::MouseInit(*t.ctx, present);
  t.console.QueueTogether({});
  t.console.QueueClick(1, 1, 1);
  t.console.QueueClick(1, 1, 1);
  // Button value 3 presses both buttons, so the left count is 1 + 1 + 1 = 3 and the right count 1.
  t.console.QueueClick(1, 1, 3);
  t.pc->Pump(0), t.pc->Pump(0), t.pc->Pump(0), t.pc->Pump(0);
  input::MousePresses(*t.ctx, lc, rc);
  EXPECT_EQ(lc, 3);
  EXPECT_EQ(rc, 1);
  input::MousePresses(*t.ctx, lc, rc);
  EXPECT_EQ(lc, 0);
  EXPECT_EQ(rc, 0);
}

TEST(Mouse, LimitsAndSetPositionKeepThePointerInside) {
  testing::TestPc t;
  int present = 0, x = 0, y = 0;
  input::MouseInit(*t.ctx, present);
  input::MouseLimits(*t.ctx, 80, 16, 160, 64);
  // Each axis is clamped by itself: 600 drops to the right limit 160, 0 rises to the top limit 16.
  input::MouseSetPosition(*t.ctx, 600, 0);
  input::MousePosition(*t.ctx, x, y);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 16);
}

}  // namespace
}  // namespace korvane
