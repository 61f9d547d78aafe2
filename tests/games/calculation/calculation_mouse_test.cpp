#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/calculation/calculation_fixture.h"
#include "input/mouse.h"

namespace korvane::games::calculation {
namespace {

struct CalculationMouseTest : CalculationFixture {
  void SetUp() override {
    CalculationFixture::SetUp();
    MouseOn();
  }
};

// A table whose piles A and B show a change when reversed.
Calculation TwoPiles() {
  Calculation c = SampleTable();
  SetCards(c.pile(3), {C(kClubs, 9), C(kHearts, 10)});
  FillStock(c, {C(kHearts, 11), C(kSpades, 12)});
  return c;
}

TEST_F(CalculationMouseTest, HitMapRegionByRegionInItsOrder) {
  enum What { kKey, kHelp, kNothing };
  struct Case {
    int row, col;
    What what;
    std::string key = "";
  } cases[] = {
      // "[ Quit-Esc ]", before the stock's rows and the piles' columns.
      {17, 21, kKey, kEsc}, {17, 32, kKey, kEsc}, {17, 20, kNothing}, {17, 33, kNothing},
      // "[ Help - I ]": the help opens, the key stays.
      {19, 21, kHelp}, {19, 32, kHelp}, {19, 33, kNothing}, {18, 25, kNothing},
      // The stock, "Done" and "Deck-Q": columns 2..11 of rows 17..24.
      {17, 2, kKey, "Q"}, {24, 11, kKey, "Q"}, {18, 5, kKey, "Q"}, {24, 3, kKey, "Q"},
      {16, 5, kNothing}, {25, 5, kNothing}, {20, 1, kNothing}, {20, 12, kNothing},
      // The discard piles, every row, to the title's column.
      {1, 45, kKey, "A"}, {25, 54, kKey, "A"}, {3, 49, kKey, "A"}, {12, 55, kKey, "B"},
      {25, 65, kKey, "B"}, {1, 66, kKey, "C"}, {24, 76, kKey, "C"}, {5, 77, kKey, "D"},
      {25, 79, kKey, "D"}, {10, 80, kNothing}, {1, 80, kNothing},
      // The foundations and their "Next" row; column 44 gives "[".
      {2, 2, kKey, "W"}, {9, 10, kKey, "W"}, {5, 11, kKey, "X"}, {8, 21, kKey, "X"},
      {2, 22, kKey, "Y"}, {9, 32, kKey, "Y"}, {4, 33, kKey, "Z"}, {9, 43, kKey, "Z"},
      {5, 44, kKey, "["}, {2, 49, kKey, "A"}, {2, 1, kNothing}, {1, 5, kNothing},
      {10, 5, kNothing}, {15, 30, kNothing},
  };
  for (const Case& c : cases) {
    for (int buttons : {1, 2, 3}) {  // left, right, both: the right one reverses a pile
      SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " buttons " +
                   std::to_string(buttons));
      Show(TwoPiles());
      helps.clear();
      t.console.QueueClick(c.row, c.col, buttons);
      std::string key = "k";
      CalculationMouse(game, key);  // takes the press, waits for the release
      EXPECT_TRUE(t.console.script_done());
      EXPECT_EQ(key, c.what == kKey ? c.key : "k");
      EXPECT_EQ(helps, c.what == kHelp ? std::vector<int>{3} : std::vector<int>{});
      Calculation expected = TwoPiles();
      const int pile = kit::LetterIndex(c.key, 'A', kPiles);
      if (pile && buttons != 1) Apply(expected, Reverse(pile));
      EXPECT_TRUE(game.table == expected);
      EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");
    }
  }
  // No button down: the key passes unchanged.
  std::string key = "Z";
  CalculationMouse(game, key);
  EXPECT_EQ(key, "Z");
}

TEST_F(CalculationMouseTest, ARightClickReversesAPileThenActsAsItsLetter) {
  Show(TwoPiles());
  // Pile C, the ten of hearts on the nine of clubs: the nine comes up and is taken in hand,
  // W refuses it, its own pile's click cancels. A right click at column 78 only sounds.
  t.console.QueueClick(20, 70, 2);
  t.console.QueueIdle(4);
  t.console.QueueAction([&] {
    EXPECT_EQ(t.Attr(3, 71), 0x0F);
    EXPECT_EQ(t.Text(5, 67, 68), "9\x05");
  });
  t.Key("W");
  t.Click(6, 68);  // a left click: no reversal, C's letter cancels
  t.console.QueueClick(5, 78, 2);
  t.console.QueueIdle(4);
  t.Key(kEsc);
  RunCalculation(game);
  Calculation expected = TwoPiles();
  Apply(expected, Reverse(3));
  EXPECT_TRUE(game.table == expected);
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, R, M, K, K, K}));
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");
}

TEST_F(CalculationMouseTest, ClicksPlayLikeKeysAndTheCursorIsHiddenWhileDrawing) {
  ctx.mouse_on = 1;
  Show(SampleTable());
  std::vector<bool> cursor_at_tone;
  sink->on_tone = [&](const platform::RecordingSink::Note&) {
    cursor_at_tone.push_back(t.console.last_frame().mouse_cursor_visible);
  };
  std::vector<bool> cursor_while_waiting;
  auto look = [&] { cursor_while_waiting.push_back(t.pc->mouse.cursor_visible()); };
  t.Click(20, 5);   // the stock: the queen of spades in hand
  t.console.QueueAction(look);
  t.Click(5, 40);   // Z takes it
  t.Click(10, 60);  // pile B, its eight in hand
  t.Click(6, 15);   // X takes it
  t.console.QueueClick(22, 50, 2);  // a right click on A: reversed, its king in hand
  t.console.QueueIdle(4);
  t.console.QueueAction(look);
  t.Click(3, 49);   // A's letter: cancelled
  t.Click(17, 25);  // Quit
  RunCalculation(game);
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K, M, K, M, K, K}));
  Calculation expected = SampleTable();
  Apply(expected, ToFoundation(kStock, 4));
  Apply(expected, ToFoundation(2, 2));
  Apply(expected, Reverse(1));
  EXPECT_TRUE(game.table == expected);
  EXPECT_EQ(score, 13);
  // Hidden before drawing after each key, the cancel's second tone included.
  EXPECT_EQ(cursor_at_tone, std::vector<bool>(8, false));
  EXPECT_EQ(cursor_while_waiting, (std::vector<bool>{true, true}));
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");
}

TEST_F(CalculationMouseTest, AClickOnDoneEndsTheGameAndHelpOpensWithMouseControlOff) {
  ctx.mouse_on = 0;
  Calculation c = SampleTable();
  while (!c.stock.empty()) Apply(c, ToPile(3));
  Show(c);
  t.Click(19, 25);  // Help
  t.Click(18, 6);   // "Done"
  RunCalculation(game);
  EXPECT_EQ(helps, std::vector<int>{3});
  EXPECT_EQ(sink->Pitches(), std::vector<int>{K});
  EXPECT_EQ(t.pc->mouse.visibility(), -1);  // never shown, never hidden further
}

}  // namespace
}  // namespace korvane::games::calculation
