#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/klondike/klondike_fixture.h"
#include "input/mouse.h"

namespace korvane::games::klondike {
namespace {

using KlondikeMouseTest = KlondikeFixture;

TEST_F(KlondikeMouseTest, HitMapTurnsCellsIntoKeys) {
  int present = 0;
  input::MouseInit(ctx, present);
  ASSERT_EQ(present, -1);
  struct Case {
    int row, col;
    std::string key;  // "-" leaves the key as it was
  } cases[] = {
      {24, 2, kEsc}, {24, 15, kEsc}, {24, 16, "B"}, {24, 1, "A"},
      {25, 2, "I"},  {25, 19, "I"},  {25, 20, "B"}, {25, 1, "A"},
      {2, 2, "Q"},   {8, 11, "Q"},   {5, 5, "Q"},   {5, 12, "-"}, {5, 1, "-"},
      {2, 13, "X"},  {8, 22, "X"},   {2, 23, "-"},
      {2, 24, "Z"},  {8, 80, "Z"},   {1, 53, "-"},  {9, 6, "-"},  {9, 80, "-"},
      {10, 1, "A"},  {10, 11, "A"},  {10, 12, "B"}, {17, 33, "C"}, {12, 34, "D"},
      {20, 45, "E"}, {13, 55, "E"},  {13, 56, "F"}, {23, 66, "F"}, {23, 67, "G"},
      {25, 77, "G"}, {10, 78, "-"},  {16, 80, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    for (int buttons : {1, 2}) {  // either button makes the click
      t.console.QueueClick(c.row, c.col, buttons);
      std::string key = "k";
      KlondikeMouse(ctx, key);  // takes the press, waits for the release
      EXPECT_TRUE(t.console.script_done());
      EXPECT_EQ(key, c.key == "-" ? "k" : c.key);
    }
  }
  // No button down: the key passes unchanged.
  std::string key = "Z";
  KlondikeMouse(ctx, key);
  EXPECT_EQ(key, "Z");
}

TEST_F(KlondikeMouseTest, ClicksPlayLikeKeysAndTheCursorIsHiddenWhileDrawing) {
  int present = 0;
  input::MouseInit(ctx, present);
  ctx.mouse_on = 1;
  Klondike k;
  k.stock = {C(kSpades, 5), C(kHearts, 7)};
  SetPile(k, 2, {}, {C(kClubs, 8)});
  Show(k);
  std::vector<bool> cursor_at_tone;
  sink->on_tone = [&](const platform::RecordingSink::Note&) {
    cursor_at_tone.push_back(t.console.last_frame().mouse_cursor_visible);
  };
  std::vector<bool> cursor_while_waiting;
  auto look = [&] { cursor_while_waiting.push_back(t.pc->mouse.cursor_visible()); };
  t.console.QueueClick(4, 6);    // the stock
  t.console.QueueAction(look);
  t.console.QueueClick(3, 20);   // any place turns the card
  t.console.QueueClick(7, 15);   // the discard pile
  t.console.QueueClick(5, 15);   // the discard pile again: cancel
  t.console.QueueClick(3, 16);   // the discard pile
  t.console.QueueClick(21, 13);  // pile B's column
  t.console.QueueClick(12, 17);  // pile B
  t.console.QueueAction(look);
  t.console.QueueClick(22, 22);  // pile B's column again: cancel
  t.console.QueueClick(24, 8);   // Quit
  RunKlondike(game);
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K, K, K, M, K, K, K}));
  EXPECT_EQ(Cards(game.table.pile(2).cards), (std::vector<int>{C(kClubs, 8), C(kHearts, 7)}));
  for (std::size_t i = 0; i < cursor_at_tone.size(); ++i) {
    // Hidden before drawing after each key; a cancel is not drawn and does not hide it.
    const bool cancel = i == 3 || i == 7;
    EXPECT_EQ(cursor_at_tone[i], cancel) << i;
  }
  EXPECT_EQ(cursor_while_waiting, (std::vector<bool>{true, true}));
}

TEST_F(KlondikeMouseTest, AClickOnDoneEndsTheGameAndHelpOpensWithMouseControlOff) {
  int present = 0;
  input::MouseInit(ctx, present);
  ctx.mouse_on = 0;
  Klondike k;
  SetPile(k, 1, {}, {C(kClubs, 8)});
  Show(k);  // the stock is used up
  t.console.QueueClick(25, 6);  // Help
  t.console.QueueClick(5, 6);   // "Done"
  RunKlondike(game);
  EXPECT_EQ(helps, std::vector<int>{1});
  EXPECT_EQ(sink->Pitches(), std::vector<int>{K});
  EXPECT_EQ(t.pc->mouse.visibility(), -1);  // never shown, never hidden further
}

}  // namespace
}  // namespace korvane::games::klondike
