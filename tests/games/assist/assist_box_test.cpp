// The give-up question and the notice: which keys and clicks answer them, the mouse cursor
// shown while they wait (and hidden again after, as the games keep it between key reads), and
// the screen put back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/assist/assist_box.h"
#include "input/mouse.h"
#include "support/test_pc.h"

namespace korvane::games::assist {
namespace {

struct Answer {
  const char* name;
  std::vector<std::string> keys;           // before the answer
  int click_row = 0, click_column = 0;     // a click as the answer, when set
  std::string key;                         // the answer as a key, when no click
  bool gives_up;
};

// The next key waiting, past the idle reads of the script.
std::string NextKey(testing::TestPc& t) {
  std::string key;
  for (int read = 0; read < 20 && key.empty(); ++read) key = t.pc->InKey();
  return key;
}

TEST(AskGiveUp, YesOrNoByKeyOrClickAndNothingElse) {
  const int yes_column = kYesCol + 2, no_column = kNoCol + 2;
  const std::vector<Answer> answers = {
      {"Y", {}, 0, 0, "Y", true},
      {"y", {}, 0, 0, "y", true},
      {"Enter", {}, 0, 0, "\r", true},
      {"N", {}, 0, 0, "N", false},
      {"n", {}, 0, 0, "n", false},
      {"Esc", {}, 0, 0, "\x1b", false},
      {"other keys first", {"Q", "A", "\b", "?"}, 0, 0, "N", false},
      {"a click on Yes", {}, kYesRow, yes_column, "", true},
      {"a click on No", {}, kYesRow, no_column, "", false},
      {"a click beside them, then Y", {}, kYesRow, kYesCol - 2, "Y", true},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.name);
    testing::TestPc t;
    int present = 0;
    input::MouseInit(*t.ctx, present);
    ASSERT_EQ(present, -1);
    t.ctx->mouse_on = 1;  // hidden, as a game leaves it after taking a key
    const std::string before = t.Text(kBoxTop) + t.Text(kBoxBottom);
    bool shown_while_waiting = false;
    t.console.QueueAction([&] {
      shown_while_waiting = t.pc->mouse.cursor_visible();
      EXPECT_NE(t.Text(kBoxTop).find(kGiveUpQuestion), std::string::npos) << t.Text(kBoxTop);
    });
    for (const std::string& key : a.keys) t.Key(key);
    if (a.click_row) t.Click(a.click_row, a.click_column);
    if (!a.key.empty()) t.Key(a.key);
    t.Key("S");  // the key after the answer, left for the game
    EXPECT_EQ(AskGiveUp(*t.ctx), a.gives_up);
    EXPECT_EQ(NextKey(t), "S");
    EXPECT_TRUE(shown_while_waiting);
    EXPECT_FALSE(t.pc->mouse.cursor_visible());
    EXPECT_EQ(t.Text(kBoxTop) + t.Text(kBoxBottom), before);
  }
}

TEST(ShowNotice, AnyKeyOrClickClosesItAndPutsTheScreenBack) {
  for (bool click : {false, true}) {
    SCOPED_TRACE(click ? "click" : "key");
    testing::TestPc t;
    int present = 0;
    input::MouseInit(*t.ctx, present);
    const std::string before = t.Text(kBoxTop);
    t.console.QueueAction([&] {
      EXPECT_NE(t.Text(kBoxTop).find("A notice."), std::string::npos) << t.Text(kBoxTop);
    });
    if (click)
      t.Click(3, 3);
    else
      t.Key("B");
    t.Key("S");
    ShowNotice(*t.ctx, "A notice.");
    EXPECT_EQ(NextKey(t), "S");
    EXPECT_EQ(t.Text(kBoxTop), before);
  }
}

}  // namespace
}  // namespace korvane::games::assist
