#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/game_key.h"
#include "input/mouse.h"
#include "input/toggles.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

using platform::ExtendedKey;

struct GameKeyFixture : ::testing::Test {
  testing::TestPc t;
  app::Context& ctx = *t.ctx;
  std::vector<int> helps;
  int shells = 0;
  int handler_calls = 0;

  void SetUp() override {
    ctx.show_help = [this](int game) { helps.push_back(game); };
    ctx.shell_to_dos = [this] { ++shells; };
  }
  std::string Read(int game = 1) {
    std::string key;
    input::GetGameKey(ctx, game, key);
    return key;
  }
};

TEST_F(GameKeyFixture, KeysComeBackInCapitals) {
  struct Case {
    std::string typed, expected;
  } cases[] = {
      {"a", "A"},
      {"\x1b", "\x1b"},
      {ExtendedKey(platform::scan::kUp), ExtendedKey(platform::scan::kUp)},
      // Ctrl+Left's scan code is a lower-case s: it comes back as Delete does.
      {ExtendedKey(platform::scan::kCtrlLeft), ExtendedKey(platform::scan::kDel)},
      {"7", "7"},
  };
  for (const Case& c : cases) {
    t.console.QueueKey(c.typed);
    EXPECT_EQ(Read(), c.expected);
  }
}

TEST_F(GameKeyFixture, HelpAndShellTypedWhileWaitingAreServedInside) {
  t.console.QueueIdle(2);  // the reader is already waiting when "i" arrives
  t.console.QueueKey("i");
  t.console.QueueKey("@");
  t.console.QueueKey("x");
  EXPECT_EQ(Read(3), "X");
  EXPECT_EQ(helps, std::vector<int>{3});
  EXPECT_EQ(shells, 1);
}

// The first read does not wait: a help key that comes once the reader is waiting, however soon,
// is served inside.
TEST_F(GameKeyFixture, AHelpKeyThatComesDuringTheFirstWaitIsServedInside) {
  t.console.QueueKeyDuringAWait("i");
  t.console.QueueKey("x");
  EXPECT_EQ(Read(2), "X");
  EXPECT_EQ(helps, std::vector<int>{2});
}

TEST_F(GameKeyFixture, KeysAlreadyWaitingReachTheGame) {
  t.console.QueueTogether({"i", "@"});
  t.pc->Pump(0);  // both are in the type-ahead buffer before the game asks
  EXPECT_EQ(Read(), "I");
  EXPECT_EQ(Read(), "@");
  EXPECT_TRUE(helps.empty());
  EXPECT_EQ(shells, 0);
}

TEST_F(GameKeyFixture, TheGamesMouseHandlerTurnsAClickIntoAKeyEvenWithMouseControlOff) {
  input::RegisterGameMouse(ctx, 2, [this](std::string& key) {
    ++handler_calls;
    input::Click click;
    if (input::TakeClick(ctx, click)) key = click.row == 24 ? "\x1b" : "Q";
  });
  ctx.mouse_on = 0;
  int present = 0;
  input::MouseInit(ctx, present);
  t.console.QueueClick(24, 3);
  EXPECT_EQ(Read(2), "\x1b");
  EXPECT_GT(handler_calls, 0);
  // Another game's number calls no handler of game 2.
  handler_calls = 0;
  t.console.QueueClick(24, 3);
  t.console.QueueKey("z");
  EXPECT_EQ(Read(1), "Z");
  EXPECT_EQ(handler_calls, 0);
}

struct ToggleCase {
  int mono;
  bool pointer;
  int mouse_mode, sound;
  std::string mouse_label, sound_label;
  uint8_t mouse_attr, sound_attr;
};

TEST(ShowToggles, LabelsFollowTheSettings) {
  const ToggleCase cases[] = {
      {0, true, -1, 1, "Mouse: On  - F1", "Sound: On  - F2", 0x1B, 0x1E},
      {0, false, -1, 1, "Mouse: Off - F1", "Sound: On  - F2", 0x1B, 0x1E},
      {0, true, 0, 0, "Mouse: Off - F1", "Sound: Off - F2", 0x1B, 0x1E},
      {1, false, 1, 1, "Mouse: On  - F1", "Sound: On  - F2", 0x0F, 0x0F},
  };
  for (const ToggleCase& c : cases) {
    testing::TestPc t({.pointer = c.pointer});
    t.ctx->mono = c.mono;
    input::ShowToggles(*t.ctx, c.mouse_mode, c.sound);
    EXPECT_EQ(t.Text(14, 2, 16), c.mouse_label);
    EXPECT_EQ(t.Text(16, 2, 16), c.sound_label);
    EXPECT_EQ(t.Attr(14, 2), c.mouse_attr);
    EXPECT_EQ(t.Attr(16, 16), c.sound_attr);
    EXPECT_EQ(t.Text(14, 17, 17), " ");  // the label is exactly 15 cells
  }
}

TEST(ShowToggles, ThirteenChangesOnlyTheSound) {
  testing::TestPc t;
  input::ShowToggles(*t.ctx, -1, 1);
  ASSERT_EQ(t.ctx->mouse_on, 1);
  input::ShowToggles(*t.ctx, 13, 0);
  EXPECT_EQ(t.ctx->mouse_on, 1);
  EXPECT_EQ(t.ctx->sound_on, 0);
  EXPECT_EQ(t.Text(14, 2, 16), "Mouse: On  - F1");
  EXPECT_EQ(t.Text(16, 2, 16), "Sound: Off - F2");
  // The reset of the detection leaves the cursor hidden: hide and show around the labels
  // keep it so.
  EXPECT_FALSE(t.pc->mouse.cursor_visible());
}

}  // namespace
}  // namespace korvane
