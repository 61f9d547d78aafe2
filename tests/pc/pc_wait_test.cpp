// How the PC waits on its host and what it presents: a read that finds nothing sleeps until
// the host brings something (no timer of its own), keys and clicks are never held up or lost,
// and an unchanged screen is not sent again.
#include <gtest/gtest.h>

#include <vector>

#include "pc/pc.h"
#include "support/test_pc.h"

namespace korvane::platform {
namespace {

using testing::TestPc;

struct PcWait : ::testing::Test {
  PcWait() {
    t.pc->mouse.Init();
    t.pc->mouse.Show();
  }
  Pc& pc() { return *t.pc; }
  const std::vector<int>& waits() { return t.console.waits(); }
  TestPc t;
};

TEST_F(PcWait, KeysWaitingAreSeenInOrderWithoutAWait) {
  t.console.QueueTogether({"a", "b"});
  EXPECT_EQ(pc().InKey(), "a");
  const std::size_t reads = waits().size();
  EXPECT_EQ(pc().InKey(), "b");        // waiting in the buffer: the host is not asked
  EXPECT_EQ(waits().size(), reads);
  t.console.QueueKey("c");             // come to the host before the read
  EXPECT_EQ(pc().InKeyNow(), "c");
}

TEST_F(PcWait, AReadThatFindsNothingSleepsUntilInputAndAKeyDuringTheWaitEndsIt) {
  t.console.QueueIdle(3);
  t.console.QueueKeyDuringAWait("k");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pc().InKey(), "");
  EXPECT_EQ(pc().InKeyNow(), "");  // not yet there for a read that does not wait
  EXPECT_EQ(pc().InKey(), "k");
  for (const int w : waits()) EXPECT_TRUE(w == Pc::kUntilInput || w == 0) << w;
  EXPECT_EQ(waits().back(), Pc::kUntilInput);
  EXPECT_EQ(t.clock.slept_microseconds(), 0);  // no time passes while nothing comes
}

// A loop as the system polls: a key read, then the buttons.
struct Poller {
  Pc& pc;
  std::vector<int> lefts{};
  void Pass() {
    pc.InKey();
    int left = 0, right = 0;
    pc.MouseButtons(left, right);
    lefts.push_back(left);
  }
};

TEST_F(PcWait, AClickWhileNothingElseHappensIsSeenDownThenUp) {
  t.console.QueueClick(5, 6);  // press and release in one read
  Poller poller{pc()};
  poller.Pass();
  poller.Pass();
  EXPECT_EQ(poller.lefts, (std::vector<int>{-1, 0}));
  int x = 0, y = 0;
  pc().mouse.Position(x, y);
  EXPECT_EQ(x, 8 * 5);
  EXPECT_EQ(y, 8 * 4);
}

TEST_F(PcWait, TwoClicksInOneReadAreBothSeenBeforeTheReadSleepsAgain) {
  t.console.QueueAction([&] {
    for (int buttons : {1, 0, 1, 0}) pc().mouse.Feed(MouseEvent{buttons, 10, 3});
  });
  Poller poller{pc()};
  for (int i = 0; i < 4; ++i) poller.Pass();
  EXPECT_EQ(poller.lefts, (std::vector<int>{-1, 0, -1, 0}));
  // The second click was taken without a wait for more input.
  ASSERT_GE(waits().size(), 2u);
  EXPECT_EQ(waits()[1], 0);
}

TEST_F(PcWait, ReportsNobodyReadsDoNotKeepTheReadAwake) {
  t.console.QueueMouse(3, 3, 1);  // a press, while the loop reads keys only
  t.console.QueueIdle(2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pc().InKey(), "");
  EXPECT_EQ(waits(), (std::vector<int>{Pc::kUntilInput, Pc::kUntilInput, Pc::kUntilInput}));
}

TEST_F(PcWait, ALoopWaitingForTheReleaseSleepsUntilItComes) {
  t.console.QueueMouse(4, 4, 1);
  t.console.QueueKey("x");  // a key in between is kept for later
  t.console.QueueMouse(4, 4, 0);
  int left = 0, right = 0;
  pc().MouseButtons(left, right);
  EXPECT_EQ(left, -1);
  while (left) pc().MouseButtons(left, right);
  EXPECT_EQ(waits().back(), Pc::kUntilInput);
  EXPECT_EQ(pc().InKeyNow(), "x");
}

// Every path that changes what the screen shows makes the next Present send a frame; with
// nothing changed, or a change on a page not on show, nothing is sent.
TEST_F(PcWait, PresentSendsAFrameOnlyWhenWhatIsShownChanged) {
  struct Case {
    const char* what;
    void (*change)(Pc&);
    bool sends;
  };
  const Case cases[] = {
      {"nothing", [](Pc&) {}, false},
      {"the same cell written again", [](Pc& p) { p.video.SetCell(0, 1, 1, p.video.GetCell(0, 1, 1)); }, false},
      {"a hidden page", [](Pc& p) { p.video.SetCell(1, 1, 1, Cell{'x', 0x1E}); }, false},
      {"a cell", [](Pc& p) { p.video.SetCell(0, 2, 2, Cell{'y', 0x1E}); }, true},
      {"a byte", [](Pc& p) { p.video.WriteByte(0, 1, 0x4F); }, true},
      {"a BIOS print", [](Pc& p) { p.bios.Print("hi", false); }, true},
      {"a scroll", [](Pc& p) { p.bios.ScrollWindow(true, 1, 0x07, 0, 0, 24, 79); }, true},
      {"a page copy", [](Pc& p) { p.bios.PageCopy(1, 0); }, true},
      {"the cursor's place", [](Pc& p) { p.bios.Locate(10, 10); }, true},
      {"the cursor's visibility", [](Pc& p) { p.bios.SetCursorVisible(!p.bios.cursor_visible()); }, true},
      {"the cursor's shape", [](Pc& p) { p.bios.SetCursorShape(0, 7); }, true},
      {"the pointer hidden", [](Pc& p) { p.mouse.Hide(); }, true},
      {"the pointer moved", [](Pc& p) { p.mouse.Feed(MouseEvent{0, 30, 12}); }, true},
      {"the page on show", [](Pc& p) { p.bios.SetPages(0, 1); }, true},
  };
  pc().mouse.Feed(MouseEvent{0, 1, 1});  // the pointer shows once reported
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pc().Present();
    const int before = t.console.presents();
    c.change(pc());
    pc().Present();
    EXPECT_EQ(t.console.presents() - before, c.sends ? 1 : 0);
    if (c.sends) {
      EXPECT_EQ(t.console.last_frame(), pc().CurrentFrame());
    }
  }
}

// Synchronised stores are paced one a retrace in a burst (a box growing takes its time), but
// time that has passed since pays for them: a few cells stored after a pause do not wait.
TEST_F(PcWait, RetracePacingHoldsBackABurstButNotAFewCellsAfterAPause) {
  for (int i = 0; i < 625; ++i) pc().RetraceCell();  // 625 cells: 40 ms at 64 us a cell
  EXPECT_GE(t.clock.slept_microseconds(), 40000 - 4000);
  EXPECT_LE(t.clock.slept_microseconds(), 40000);
  t.clock.Advance(1000000);  // a second waiting for a key
  const int64_t before = t.clock.slept_microseconds();
  for (int i = 0; i < 60; ++i) pc().RetraceCell();  // a label lit by the key
  EXPECT_EQ(t.clock.slept_microseconds(), before);
}

}  // namespace
}  // namespace korvane::platform
