// Storehouse's mouse map region by region, clicks played as keys, and the help screen from a
// click or a key typed while the game waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/storehouse/storehouse_fixture.h"
#include "input/mouse.h"

namespace korvane::games::storehouse {
namespace {

using StorehouseInput = StorehouseFixture;

TEST_F(StorehouseInput, HitMapTurnsCellsIntoKeysRegionByRegion) {
  int present = 0;
  input::MouseInit(ctx, present);
  ASSERT_EQ(present, -1);
  struct Case {
    int row, col;
    std::string key;  // "-" leaves the key as it was; "?" shows the help screen
  } cases[] = {
      // Quit and Help: columns 1..10 of their rows.
      {1, 1, kEsc}, {1, 10, kEsc}, {1, 11, "-"}, {1, 12, "-"},
      {2, 1, "?"},  {2, 10, "?"},  {2, 11, "-"},
      // The piles' columns, rows 10..25, before the bases and the places on the left.
      {10, 34, "A"}, {25, 43, "A"}, {10, 44, "B"}, {25, 54, "B"}, {17, 55, "C"},
      {12, 65, "C"}, {12, 66, "D"}, {25, 76, "D"}, {20, 77, "E"}, {20, 78, "-"},
      {10, 33, "-"}, {9, 38, "-"},  {9, 80, "-"},
      // The bases: rows 1..8 from column 31.
      {1, 31, "Z"}, {8, 80, "Z"}, {4, 20, "-"}, {8, 30, "-"}, {1, 30, "-"},
      // The storehouse, the stock (from its second row) and the discard pile.
      {7, 2, "S"},  {15, 11, "S"}, {15, 1, "-"},  {6, 2, "-"},  {16, 5, "-"},
      {17, 2, "-"}, {18, 2, "Q"},  {25, 11, "Q"}, {25, 3, "Q"}, {18, 12, "-"}, {18, 1, "-"},
      {13, 17, "X"}, {25, 26, "X"}, {25, 17, "X"}, {12, 17, "-"}, {13, 27, "-"}, {16, 16, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    for (int buttons : {1, 2}) {  // either button makes the click
      helps.clear();
      t.console.QueueClick(c.row, c.col, buttons);
      std::string key = "k";
      StorehouseMouse(ctx, key);  // takes the press, waits for the release
      EXPECT_TRUE(t.console.script_done());
      EXPECT_EQ(key, c.key == "-" || c.key == "?" ? "k" : c.key);
      EXPECT_EQ(helps, c.key == "?" ? std::vector<int>{5} : std::vector<int>{});
    }
  }
  // No button down: the key passes unchanged.
  std::string key = "Z";
  StorehouseMouse(ctx, key);
  EXPECT_EQ(key, "Z");
}

TEST_F(StorehouseInput, ClicksPlayLikeKeysAndTheCursorIsHiddenWhileDrawing) {
  int present = 0;
  input::MouseInit(ctx, present);
  ctx.mouse_on = 1;
  Show(SampleTable());
  std::vector<bool> cursor_at_tone;
  sink->on_tone = [&](const platform::RecordingSink::Note&) {
    cursor_at_tone.push_back(t.console.last_frame().mouse_cursor_visible);
  };
  t.console.QueueClick(10, 5);   // the storehouse
  t.console.QueueClick(4, 40);   // the bases: its three of diamonds goes there
  t.console.QueueClick(20, 20);  // the discard pile
  t.console.QueueClick(14, 25);  // the discard pile again: cancel
  t.console.QueueClick(20, 5);   // the stock
  t.console.QueueClick(20, 38);  // pile A: the king of clubs is refused by an empty pile
  t.console.QueueClick(24, 8);   // the stock again: its card goes to the discard pile
  t.console.QueueClick(1, 5);    // Quit
  RunStorehouse(game);
  EXPECT_TRUE(t.console.script_done());
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, M, K, K, K, K, K, M, K, M, K}));
  Storehouse expected = SampleTable();
  ASSERT_TRUE(ApplyMove(expected, Move::ToBases(StorehouseSource())));
  ASSERT_TRUE(ApplyMove(expected, Move::StockToDiscard()));
  EXPECT_TRUE(game.table == expected);
  // Hidden before drawing after each key; the cancel is not drawn and does not hide it.
  std::vector<bool> hidden_but_cancel(12, false);
  hidden_but_cancel[5] = true;
  EXPECT_EQ(cursor_at_tone, hidden_but_cancel);
}

TEST_F(StorehouseInput, HelpOpensFromItsTextWithMouseControlOffAndFromIWhileWaiting) {
  int present = 0;
  input::MouseInit(ctx, present);
  ctx.mouse_on = 0;
  Show(SampleTable());
  t.console.QueueClick(2, 4);  // Help, while choosing a source
  t.console.QueueKey("S");
  t.console.QueueClick(2, 9);  // and while choosing a destination: the selection stays
  t.console.QueueIdle(10);     // the reader is already waiting when "i" comes
  t.console.QueueKey("i");
  t.console.QueueKey("Z");
  t.console.QueueKey(kEsc);
  RunStorehouse(game);
  EXPECT_EQ(helps, (std::vector<int>{5, 5, 5}));
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, M, K}));  // the game never saw a help
  EXPECT_EQ(game.table.base(2).size(), 2);
  EXPECT_EQ(t.pc->mouse.visibility(), -1);  // never shown, never hidden further

  // An "I" already waiting when the reader is called is the game's key: a refused source.
  helps.clear();
  sink->Clear();
  t.console.QueueTogether({"i", kEsc});
  RunStorehouse(game);
  EXPECT_TRUE(helps.empty());
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, kLowAHz, K}));
}

}  // namespace
}  // namespace korvane::games::storehouse
