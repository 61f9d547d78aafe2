// Discard piles longer than the 16 cards that fit one row apart from row 4: the pile closes
// up so that its top card's box stays whole on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/calculation/calculation_fixture.h"
#include "input/mouse.h"

namespace korvane::games::calculation {
namespace {

// The four starting cards on the foundations, `count` cards on pile A with the two of
// diamonds (which W takes) on top, the rest in the stock.
Calculation WithLongPileA(int count) {
  Calculation c;
  for (int k = 1; k <= 4; ++k) c.foundation(k).push_back(C(kClubs, k));
  for (int card = C(kClubs, 5); c.pile(1).size() < count - 1; ++card)
    if (card != C(kDiamonds, 2)) c.pile(1).push_back(card);
  c.pile(1).push_back(C(kDiamonds, 2));
  FillStock(c, {});
  return c;
}

using CalculationLongPile = CalculationFixture;

TEST_F(CalculationLongPile, TheTopCardStaysWholeAndTheCardsUnderItKeepTheirIndexRows) {
  for (int count : {15, 16, 17, 20, 48}) {
    SCOPED_TRACE(count);
    // Bytes past the 25 rows of page 0 take a mark that no write may disturb.
    for (int offset = 4000; offset < platform::kPageBytes; ++offset)
      t.pc->video.WriteByte(0, offset, 0xAB);
    const Calculation c = WithLongPileA(count);
    ASSERT_EQ(c.pile(1).size(), count);
    Show(c);
    for (int offset = 4000; offset < platform::kPageBytes; ++offset)
      ASSERT_EQ(t.pc->video.ReadByte(0, offset), 0xAB) << offset;

    const int top_row = count <= 16 ? count + 3 : 19;
    const int shown = top_row - 3;  // cards with a row of their own, the top one included
    for (int i = 0; i < shown - 1; ++i) {
      const int card = c.pile(1)[count - shown + i];
      EXPECT_EQ(t.Text(4 + i, 45, 44 + int(Index(card).size())), Index(card)) << "row " << 4 + i;
    }
    // The top card: index, frame and the bottom corner on row top_row + 6, at most 25.
    EXPECT_EQ(t.Text(top_row, 45, 47), Index(C(kDiamonds, 2)) + "\xC4");
    for (int row = top_row + 1; row < top_row + 6; ++row) EXPECT_EQ(t.Char(row, 54), 0xB3) << row;
    EXPECT_EQ(t.Text(top_row + 6, 53, 54), "\x04" "2");
    EXPECT_LE(top_row + 6, 25);
    EXPECT_EQ(t.Attr(top_row, 45), 0x74);
  }
}

TEST_F(CalculationLongPile, MovesAndReversalsRedrawALongPileByTheSameRule) {
  int present = 0;
  input::MouseInit(ctx, present);
  struct Case {
    std::string name;
    int count;
    std::vector<std::string> keys;
    std::vector<Move> moves;
  } cases[] = {
      {"the 17th card closes the pile up", 16, {"Q", "A"}, {ToPile(1)}},
      {"one more on a closed-up pile", 20, {"Q", "A"}, {ToPile(1)}},
      {"the top card to a foundation opens it again", 17, {"A", "W"}, {ToFoundation(1, 1)}},
      {"the top card of a pile that stays closed up", 30, {"A", "W"}, {ToFoundation(1, 1)}},
      {"from 16 cards to 15", 16, {"A", "W"}, {ToFoundation(1, 1)}},
      {"a reversal of a long pile", 20, {kCtrlA, kEsc}, {Reverse(1)}},
      {"a reversal of all 48 cards on one pile", 48, {kCtrlA, "A"}, {Reverse(1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calculation expected = WithLongPileA(c.count);
    Show(expected);
    std::vector<std::string> keys = c.keys;
    keys.push_back(kEsc);
    Play(keys);
    for (const Move& m : c.moves) ASSERT_TRUE(Apply(expected, m));
    EXPECT_TRUE(game.table == expected);
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");
    // The pile's mouse region is the same: its lowest row still gives "A".
    t.console.QueueClick(25, 50);
    std::string key;
    CalculationMouse(game, key);
    EXPECT_EQ(key, "A");
  }
}

}  // namespace
}  // namespace korvane::games::calculation
