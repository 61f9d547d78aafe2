#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/nestor/nestor_fixture.h"
#include "input/mouse.h"

namespace korvane::games::nestor {
namespace {

constexpr int kLeft = 1, kRight = 2;  // the scripted console's button bits

struct NestorMouseTest : NestorFixture {
  void SetUp() override {
    NestorFixture::SetUp();
    MouseOn();
  }
  // One click handed to the handler, as GetGameKey would in one polling pass.
  std::string ClickKey(int row, int column, int buttons, std::string key = "k") {
    t.console.QueueClick(row, column, buttons);
    NestorMouse(game, key);
    EXPECT_TRUE(t.console.script_done());
    return key;
  }
};

TEST_F(NestorMouseTest, HitMapTurnsCellsIntoKeysInItsOrder) {
  Nestor table = SampleTable();
  for (int c = 1; c <= kColumns; ++c) table.reversed[c - 1] = true;  // right clicks reverse none
  Show(table);
  struct Case {
    int row, col;
    std::string key;  // "-" leaves the key as it was; "help" opens the help screen
  } cases[] = {
      {21, 70, "help"}, {21, 80, "help"}, {21, 69, "-"},  {21, 64, "-"},
      {19, 70, kEsc},   {19, 80, kEsc},   {19, 69, "-"},  {20, 75, "-"}, {22, 75, "-"},
      {1, 1, "A"},      {15, 11, "A"},    {1, 4, "A"},    {8, 12, "B"},  {3, 33, "C"},
      {10, 34, "D"},    {5, 45, "E"},     {12, 55, "E"},  {12, 56, "F"}, {15, 66, "F"},
      {1, 67, "G"},     {15, 77, "G"},    {5, 78, "-"},   {15, 80, "-"}, {1, 80, "-"},
      {16, 10, "X"},    {25, 19, "X"},    {25, 14, "X"},  {16, 9, "-"},  {16, 20, "-"},
      {17, 32, "Y"},    {25, 41, "Y"},    {20, 42, "-"},  {16, 54, "Z"}, {25, 63, "Z"},
      {23, 64, "-"},    {16, 1, "-"},     {25, 80, "-"},  {18, 77, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    for (int buttons : {kLeft, kRight}) {  // either button makes the click
      helps.clear();
      EXPECT_EQ(ClickKey(c.row, c.col, buttons), c.key == "-" || c.key == "help" ? "k" : c.key);
      EXPECT_EQ(helps, c.key == "help" ? std::vector<int>{4} : std::vector<int>{});
      EXPECT_EQ(ctx.right_button, buttons == kRight ? 1 : 0);
    }
  }
  EXPECT_TRUE(game.table == table);
  // No button down: the key passes unchanged and right_button stays.
  std::string key = "Z";
  NestorMouse(game, key);
  EXPECT_EQ(key, "Z");
  EXPECT_EQ(ctx.right_button, 1);
}

TEST_F(NestorMouseTest, ARightClickOnAColumnReversesItOnceThenActsAsItsLetter) {
  Show(SampleTable());
  EXPECT_EQ(ClickKey(20, 50, kRight), "k") << "rows below 15 are no column";
  EXPECT_EQ(ClickKey(12, 50, kLeft), "E");
  EXPECT_FALSE(game.table.reversed[4]);

  EXPECT_EQ(ClickKey(12, 50, kRight), "E");
  Nestor expected = SampleTable();
  Apply(expected, Move::Reverse(5));
  EXPECT_TRUE(game.table == expected);
  EXPECT_EQ(t.Char(1, 48), '*');
  EXPECT_EQ(t.Attr(1, 48), 0x0F);
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");

  EXPECT_EQ(ClickKey(3, 46, kRight), "E");  // used up: only its letter
  EXPECT_TRUE(game.table == expected);
  // A right click on a reserve card is a plain click.
  EXPECT_EQ(ClickKey(18, 35, kRight), "Y");
  EXPECT_TRUE(game.table == expected);
}

TEST_F(NestorMouseTest, ClicksPlayLikeKeysAndTheCursorIsHiddenWhileDrawing) {
  ctx.mouse_on = 1;
  Show(SampleTable());
  std::vector<bool> cursor_at_tone;
  sink->on_tone = [&](const platform::RecordingSink::Note&) {
    cursor_at_tone.push_back(t.console.last_frame().mouse_cursor_visible);
  };
  std::vector<bool> cursor_while_waiting;
  auto look = [&] { cursor_while_waiting.push_back(t.pc->mouse.cursor_visible()); };
  t.console.QueueClick(14, 20);          // column B
  t.console.QueueAction(look);
  t.console.QueueClick(3, 13);           // column B again: cancel
  t.console.QueueClick(22, 40);          // reserve card Y
  t.console.QueueClick(5, 5);            // column A: refused, Y stays in hand
  t.console.QueueClick(13, 15);          // column B: the threes pair
  t.console.QueueClick(4, 3, kRight);    // column A reversed: its nine on top, chosen
  t.console.QueueAction(look);
  t.console.QueueClick(24, 12);          // reserve card X: the nines pair
  t.console.QueueClick(19, 75);          // Quit
  RunNestor(game);
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, K, M, B, M, K, M, K}));
  Nestor expected = SampleTable();
  ASSERT_TRUE(Apply(expected, Move::Pair(Place::Column(2), Place::Reserve(2))));
  ASSERT_TRUE(Apply(expected, Move::Reverse(1)));
  ASSERT_TRUE(Apply(expected, Move::Pair(Place::Column(1), Place::Reserve(1))));
  EXPECT_TRUE(game.table == expected);
  EXPECT_EQ(score, 28);
  // Hidden before drawing after each key; a cancel is not drawn and does not hide it. The
  // refusal sounds after its key's tone, the cursor still hidden.
  const std::vector<bool> expected_cursor = {false, true, false, false, false,
                                             false, false, false, false};
  EXPECT_EQ(cursor_at_tone, expected_cursor);
  EXPECT_EQ(cursor_while_waiting, (std::vector<bool>{true, true}));
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");
}

TEST_F(NestorMouseTest, HelpOpensAndQuitEndsWithMouseControlOff) {
  ctx.mouse_on = 0;
  Show(SampleTable());
  t.console.QueueClick(21, 75);  // [Help - I]
  t.console.QueueClick(19, 71);  // [Quit-Esc]
  RunNestor(game);
  EXPECT_EQ(helps, std::vector<int>{4});
  EXPECT_EQ(sink->Pitches(), std::vector<int>{kKeyHz});  // the help click returns no key
  EXPECT_EQ(t.pc->mouse.visibility(), -1);  // never shown, never hidden further
}

}  // namespace
}  // namespace korvane::games::nestor
