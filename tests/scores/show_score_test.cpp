/*
 * Runs the score box from its display to the high-score table behind it, with scripted keys and
 * clicks on a simulated PC. ShowScore draws the box, stores the rank title in the context, waits
 * for a key or click and then goes on to the name entry if the score earns a place. The tests
 * queue the input for all these stages before the one call. What the box shows is captured by a
 * queued action, because the screen is cleared afterwards.
 */
#include "scores/show_score.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "input/mouse.h"
#include "scores/high_score_file.h"
#include "support/file_bytes.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

using testing::ReadBytes;

// A full table of Castle (game 2) whose tenth score is 20.
std::string FullTableEndingAt20() {
  // The scores fall by two from 20 + 2 * 9 = 38 for P0 to 20 for P9, so 21 fits only in the last
  // place.
  scores::HighScoreTable table;
  for (int k = 0; k < 10; ++k)
    table.push_back({"01-02-2025", scores::MakeNameField("P" + std::to_string(k), "a Master"),
                     20 + 2 * (9 - k)});
  return scores::FormatHighScoreFile(table);
}

// Both ends of each band are tried: 13 is still a Novice and 14 already an Apprentice, while 0 and
// 52 are bands of their own.
TEST(ShowScore, RankTitlesChangeAtEveryBandEdge) {
  const std::pair<int, const char*> cases[] = {
      {0, "a Very Bad Player"}, {1, "a Novice"},    {13, "a Novice"}, {14, "an Apprentice"},
      {26, "an Apprentice"},    {27, "a Master"},   {39, "a Master"}, {40, "an Expert"},
      {51, "an Expert"},        {52, "a Champion"},
  };
  for (const auto& [score, title] : cases) EXPECT_EQ(scores::RankTitle(score), title) << score;
}

TEST(ShowScore, ShowsTheGrownBoxWithScoreAndTitleThenWaits) {
  testing::TestPc t;
  std::string box[5];
  uint8_t attrs[3] = {};
  t.console.QueueAction([&] {
    for (int row = 4; row <= 8; ++row) box[row - 4] = t.Text(row, 29, 58);
    attrs[0] = t.Attr(4, 29), attrs[1] = t.Attr(5, 32), attrs[2] = t.Attr(7, 57);
  });
  t.console.QueueKey(" ");
  scores::ShowScore(*t.ctx, "Klondike", 1, 0);
  EXPECT_EQ(box[0], "\xD5[Score]" + std::string(21, '\xCD') + "\xB8");
  // The texts start at column 32, two cells inside the frame.
  const auto inside = [](std::string text) {
    // Two blanks, the text and padding to 28 cells; with the two frame characters that makes the
    // 30 columns from 29 to 58.
    text = "  " + text;
    text.resize(28, ' ');
    return "\xB3" + text + "\xB3";
  };
  EXPECT_EQ(box[1], inside("Your Score was 0 out of "));
  EXPECT_EQ(box[2], inside("52.  Which makes you"));
  EXPECT_EQ(box[3], inside("a Very Bad Player."));
  EXPECT_EQ(box[4], "\xD4" + std::string(28, '\xCD') + "\xBE");
  EXPECT_EQ(attrs[0], 0x1F);
  // 29 is 0x1D, the colour of the text; the frame and the blank cell at column 57 are 0x1F.
  EXPECT_EQ(attrs[1], 29);
  EXPECT_EQ(attrs[2], 0x1F);
  EXPECT_EQ(t.ctx->rank_title, "a Very Bad Player");
  // Score 0 never reaches the name entry, even with an empty table: the screen is left
  // cleared by the query and no file is made.
  EXPECT_EQ(t.Text(5, 1, 80), std::string(80, ' '));
  EXPECT_FALSE(fs::exists(t.scores_dir / "HiScore.1"));
  EXPECT_TRUE(t.console.script_done());
}

TEST(ShowScore, OnlyAScoreAboveTheTenthTakesAName) {
  struct Case {
    int score;
    bool enters;
  };
  // An equal score is not enough: 20 ties with the tenth and is turned away, 21 beats it.
  for (const Case c : {Case{20, false}, Case{21, true}}) {
    testing::TestPc t;
    const fs::path file = t.scores_dir / "HiScore.2";
    // The unnamed stream closes at the end of this statement, so the whole table is on disk before
    // ShowScore reads it.
    std::ofstream(file, std::ios::binary) << FullTableEndingAt20();
    t.console.QueueKey("\r");  // ends the score box's wait
    // Enter ends the name, and the blank after it ends the wait at the table.
    if (c.enters) t.console.QueueKeys("Kim\r ");
    scores::ShowScore(*t.ctx, "Castle", 2, c.score);
    EXPECT_TRUE(t.console.script_done()) << c.score;
    const scores::HighScoreTable stored = scores::ParseHighScoreFile(ReadBytes(file));
    ASSERT_EQ(stored.size(), 10u);
    if (c.enters) {
      // The old 20 has dropped out and the table still holds ten entries.
      EXPECT_EQ(stored[9].score, 21);
      EXPECT_EQ(stored[9].name_field, scores::MakeNameField("Kim", "an Apprentice"));
      EXPECT_EQ(t.Text(2, 30, 49), "Hi Scores for Castle");
      EXPECT_EQ(t.Text(15, 6, 8), "==>");
    } else {
      EXPECT_EQ(ReadBytes(file), FullTableEndingAt20());
      EXPECT_EQ(t.Text(2, 30, 49), std::string(20, ' '));
    }
  }
}

TEST(ShowScore, AKeyAlreadyWaitingEndsTheWaitAndIsUsedUp) {
  testing::TestPc t;
  // Goes straight into the keyboard buffer, so it is there before the box begins to wait.
  t.pc->keyboard.Push("x");
  t.console.QueueKey("y");  // must not be needed
  scores::ShowScore(*t.ctx, "Klondike", 1, 0);
  EXPECT_TRUE(t.pc->keyboard.empty());
  EXPECT_FALSE(t.console.script_done());
}

TEST(ShowScore, AClickOnTheBoxDoesNotAlsoEndTheNameEntry) {
  testing::TestPc t;
  int present = 0;
  input::MouseInit(*t.ctx, present);
  t.ctx->mouse_on = 1;
  bool cursor_shown = false;
  t.console.QueueAction([&] { cursor_shown = t.pc->mouse.cursor_visible(); });
  t.console.QueueMouse(6, 40, 1);
  // If the box returned on the press, the name entry would see this same click and end with no
  // name typed.
  t.console.QueueIdle(6);  // held while the name entry would already be polling
  t.console.QueueMouse(6, 40, 0);
  t.console.QueueKeys("Kim\r ");
  scores::ShowScore(*t.ctx, "Klondike", 1, 30);
  EXPECT_TRUE(cursor_shown);
  const scores::HighScoreTable stored =
      scores::ParseHighScoreFile(ReadBytes(t.scores_dir / "HiScore.1"));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].name_field, scores::MakeNameField("Kim", "a Master"));
}

}  // namespace
}  // namespace korvane
