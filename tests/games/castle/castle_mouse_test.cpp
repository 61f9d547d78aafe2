#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/castle/castle_fixture.h"
#include "input/mouse.h"

namespace korvane::games::castle {
namespace {

constexpr int kLeft = 1, kRight = 2;

using CastleMouseTest = CastleFixture;

TEST_F(CastleMouseTest, HitMapTurnsCellsIntoKeysRegionByRegion) {
  MouseOn();
  Castle reversed_all;  // every reversal used up: a right click on a pile only gives its key
  reversed_all.reversed.fill(true);
  Show(reversed_all);
  struct Case {
    int row, col;
    std::string key;  // "-" leaves the key as it was; "help" opens the help screen
  } cases[] = {
      {1, 1, kEsc},   {1, 10, kEsc},  {2, 1, "help"}, {2, 10, "help"},            // Quit, Help
      {1, 11, "Q"},   {1, 22, "Q"},   {2, 11, "Q"},   {7, 2, "Q"},  {7, 22, "Q"},  // reserve
      {4, 1, "-"},    {3, 1, "-"},    {7, 1, "-"},    {1, 23, "-"}, {7, 23, "-"},
      {1, 24, "-"},   {1, 80, "-"},                                                // row 1
      {2, 24, "Z"},   {2, 80, "Z"},   {4, 30, "Z"},   {7, 80, "Z"},                // bases
      {8, 24, "Z"},   {8, 28, "Z"},   {8, 72, "Z"},   {8, 80, "Z"},  // letters C..G: bases
      {8, 1, "-"},    {8, 6, "-"},    {8, 17, "-"},   {8, 23, "-"},  // letters A, B: nothing
      {9, 1, "A"},    {9, 11, "A"},   {9, 12, "B"},   {25, 22, "B"}, {15, 23, "C"},
      {12, 34, "D"},  {20, 45, "E"},  {13, 56, "F"},  {23, 66, "F"}, {23, 67, "G"},
      {25, 77, "G"},  {9, 78, "-"},   {25, 80, "-"},  {16, 80, "-"},
  };
  for (const Case& c : cases) {
    for (int buttons : {kLeft, kRight}) {  // either button makes the click
      SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " buttons " +
                   std::to_string(buttons));
      helps.clear();
      t.console.QueueClick(c.row, c.col, buttons);
      std::string key = "k";
      CastleMouse(game, key);  // takes the press, waits for the release
      EXPECT_TRUE(t.console.script_done());
      const bool help = c.key == "help";
      EXPECT_EQ(key, (c.key == "-" || help) ? "k" : c.key);
      EXPECT_EQ(helps, help ? std::vector<int>{2} : std::vector<int>{});
    }
  }
  EXPECT_TRUE(game.table == reversed_all);
  // No button down: the key passes unchanged.
  std::string key = "Z";
  CastleMouse(game, key);
  EXPECT_EQ(key, "Z");
}

TEST_F(CastleMouseTest, ARightClickOnAPileReversesItTheFirstTimeOnly) {
  MouseOn();
  ctx.mouse_on = 1;
  Show(SampleTable());
  t.pc->mouse.Show();  // as the key reader leaves it while it waits
  const int shown = t.pc->mouse.visibility();
  Castle expected = SampleTable();
  ASSERT_TRUE(Apply(expected, Move::Reverse(7)));
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    t.console.QueueClick(20, 72, kRight);  // pile G
    std::string key;
    CastleMouse(game, key);
    EXPECT_EQ(key, "G");
    EXPECT_TRUE(game.table == expected);
    EXPECT_EQ(t.pc->mouse.visibility(), shown);  // hidden to draw, shown again
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");
  }
  // A left click never reverses.
  t.console.QueueClick(20, 28, kLeft);  // pile C
  std::string key;
  CastleMouse(game, key);
  EXPECT_EQ(key, "C");
  EXPECT_TRUE(game.table == expected);
}

TEST_F(CastleMouseTest, ClicksPlayLikeKeysAndARightClickReversesTheDestinationFirst) {
  MouseOn();
  Castle start = SampleTable();
  SetPile(start, 7, {C(kSpades, 3), C(kHearts, 5)});
  Show(start);
  t.console.QueueClick(5, 15);          // the reserve: its two of hearts
  t.console.QueueClick(12, 70, kRight);  // pile G, reversed: the three of spades comes up
  t.console.QueueClick(3, 40);          // the bases, with nothing chosen: nothing
  t.console.QueueClick(24, 30);         // pile C
  t.console.QueueClick(10, 28, kLeft);  // pile C again: cancel
  t.console.QueueClick(1, 4);           // Quit
  Run();
  Castle expected = start;
  ASSERT_TRUE(Apply(expected, Move::Reverse(7)));
  ASSERT_TRUE(Apply(expected, Move::ToPile(kReserve, 7)));
  EXPECT_TRUE(game.table == expected);
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K, K, K, K}));
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");
}

TEST_F(CastleMouseTest, HelpOpensWithMouseControlOffAndKeepsTheChoice) {
  MouseOn();
  ctx.mouse_on = 0;
  Show(SampleTable());
  t.console.QueueClick(22, 25);  // pile C
  t.console.QueueClick(2, 5);    // Help: the choice stays
  t.console.QueueClick(22, 14);  // pile B: the five of clubs onto the six of spades
  t.console.QueueClick(1, 1);    // Quit
  Run();
  EXPECT_EQ(helps, std::vector<int>{2});
  EXPECT_EQ(game.table.pile(2).back(), C(kClubs, 5));
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K}));
  EXPECT_EQ(t.pc->mouse.visibility(), -1);  // never shown, never hidden further
}

}  // namespace
}  // namespace korvane::games::castle
