/*
 * Draws cards, backs, erasures and titles into the video memory of a test machine and checks the
 * characters and attributes that land there. The fixture gives each test a fresh machine with a
 * known emblem. Small boxes are compared with text built by Frame, while whole decks are compared
 * with golden screens. Switching ctx.mono between draws covers both palettes, since the drawing
 * code reads it at each call. Other tests check that nothing outside a box changes, even when the
 * box hangs over the bottom of the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cards/card.h"
#include "cards/draw_card.h"
#include "cards/title.h"
#include "screen/paint.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

using namespace cards;

// The edges use code page 437 line characters. Each string is 10 cells wide, the width Box reads
// back, so the two can be compared directly.
const std::string kTop = "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF";
const std::string kMiddle = "\xB3        \xB3";
const std::string kBottom = "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9";

struct CardFixture : ::testing::Test {
  testing::TestPc t;
  CardContext& ctx = *t.ctx;
  // Entries 1 and 3 show up on box rows 2 and 4, so entry i belongs on row i + 1, counting the top
  // edge as row 0.
  void SetUp() override { ctx.emblem = {"", "Tesvik", "", "  QX  ", ""}; }

  // The 7 rows of the 10-cell box at (col, row).
  std::vector<std::string> Box(int col, int row) const {
    std::vector<std::string> rows;
    for (int k = 0; k < 7; ++k) rows.push_back(t.Text(row + k, col, col + 9));
    return rows;
  }
  void ExpectBoxAttr(int col, int row, uint8_t attr) const {
    for (int r = row; r < row + 7; ++r)
      for (int c = col; c < col + 10; ++c) EXPECT_EQ(t.Attr(r, c), attr) << r << "," << c;
  }
};

// The frame with the given cells put in, at offsets from the box's top-left cell.
using Put = std::pair<std::pair<int, int>, std::string>;  // (row, column) offsets and text
// Each text overwrites as many cells as it is long, so a row stays 10 cells wide as long as the
// text ends within it. Later entries win where two overlap.
std::vector<std::string> Frame(const std::vector<Put>& put) {
  std::vector<std::string> box = {kTop, kMiddle, kMiddle, kMiddle, kMiddle, kMiddle, kBottom};
  for (const auto& [at, text] : put) box[at.first].replace(at.second, text.size(), text);
  return box;
}

TEST_F(CardFixture, SevenOfHeartsAtColumn5Row2InColourAndMono) {
  const int seven_of_hearts = CardCode(kHearts, 7);
  // Pips at (4,8) (6,8) (4,10) (6,10) (5,8) (5,10) (5,9) of the screen.
  const std::vector<std::string> expected =
      Frame({{{0, 0}, "7\x03"},
             {{2, 3}, "\x03"}, {{4, 3}, "\x03"}, {{2, 5}, "\x03"}, {{4, 5}, "\x03"},
             {{3, 3}, "\x03\x03\x03"},
             {{6, 8}, "\x03" "7"}});
  // The second pass draws over the first, so it also shows that a redraw replaces every attribute
  // in the box.
  for (int mono : {0, 1}) {
    SCOPED_TRACE(mono);
    ctx.mono = mono;
    DrawCard(ctx, 5, 2, seven_of_hearts);
    EXPECT_EQ(Box(5, 2), expected);
    // Red on light grey; monochrome draws a heart exactly like a spade.
    ExpectBoxAttr(5, 2, mono ? 0x70 : 0x74);
  }
}

TEST_F(CardFixture, TenOfClubsAtColumn1Row1HasTwoCellRankIndices) {
  DrawCard(ctx, 1, 1, CardCode(kClubs, 10));
  EXPECT_EQ(t.Text(1, 1, 3), "10\x05");
  EXPECT_EQ(t.Text(1, 4, 10), "\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(t.Text(7, 1, 7), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4");
  // The literal is split because a hex escape takes in every hex digit after it; "\x0510" would be
  // read as one character. The bottom index ends in the box's last column, so a two-digit rank
  // starts one cell further left.
  EXPECT_EQ(t.Text(7, 8, 10), "\x05" "10");
  ExpectBoxAttr(1, 1, 0x70);
}

TEST_F(CardFixture, CardBackHasTheEmblemAndNoIndices) {
  struct Case {
    int mono;
    uint8_t box, emblem;
  };
  for (const Case& c : {Case{0, 0x40, 0x4E}, Case{1, 0x07, 0x0F}}) {
    SCOPED_TRACE(c.mono);
    ctx.mono = c.mono;
    DrawCard(ctx, 30, 12, kCardBack);
    EXPECT_EQ(Box(30, 12), Frame({{{2, 2}, "Tesvik"}, {{4, 2}, "  QX  "}}));
    for (int r = 12; r <= 18; ++r) {
      for (int col = 30; col <= 39; ++col) {
        // Only the six cells of a line with text get the emblem's attribute; the rows of empty
        // emblem lines keep the colour of the box.
        const bool emblem = (r == 14 || r == 16) && col >= 32 && col <= 37;
        EXPECT_EQ(t.Attr(r, col), emblem ? c.emblem : c.box) << r << "," << col;
      }
    }
  }
}

TEST_F(CardFixture, EraseBlanksExactlyTheBox) {
  testing::PaintPattern(t.pc->video);
  std::vector<platform::Cell> before;
  for (int i = 0; i < 25 * 80; ++i) before.push_back(t.pc->video.GetCellAt(0, i));
  DrawCard(ctx, 20, 9, kNoCard);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const platform::Cell cell = t.pc->video.GetCell(0, r, c);
      if (r >= 9 && r <= 15 && c >= 20 && c <= 29)
        EXPECT_EQ(cell, (platform::Cell{' ', 0x00})) << r << "," << c;
      else
        EXPECT_EQ(cell, before[(r - 1) * 80 + c - 1]) << r << "," << c;
    }
  }
}

TEST_F(CardFixture, ABoxReachingPastRow25IsDrawnOnlyToRow25) {
  // The 25 rows take 25 * 80 * 2 = 4000 bytes of a 4096-byte page. A row 26 would start at byte
  // 4000 and run on into page 1, so both areas are watched.
  std::vector<uint8_t> beyond;  // the page's bytes after row 25, and page 1
  auto snapshot = [&] {
    std::vector<uint8_t> bytes;
    for (int off = 4000; off < 4096; ++off) bytes.push_back(t.pc->video.ReadByte(0, off));
    for (int off = 0; off < 4096; ++off) bytes.push_back(t.pc->video.ReadByte(1, off));
    return bytes;
  };
  beyond = snapshot();
  for (int mono : {0, 1}) {
    ctx.mono = mono;
    DrawCard(ctx, 5, 20, CardCode(kSpades, 13));
    DrawCard(ctx, 20, 24, kCardBack);
    DrawCard(ctx, 40, 25, kNoCard);
    DrawCard(ctx, 60, 26, CardCode(kDiamonds, 3));  // wholly below the screen
    EXPECT_EQ(snapshot(), beyond);
  }
  EXPECT_EQ(t.Text(20, 5, 14), "K\x06\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  // The box starts at row 20, so row 25 is its sixth row and the bottom edge is cut off.
  EXPECT_EQ(t.Text(25, 5, 14), kMiddle.substr(0, 1) + "  \x1D\x1D\x1D\x1D \x15" + "\xB3");
  EXPECT_EQ(t.Text(24, 20, 29), kTop);
  EXPECT_EQ(t.Text(25, 20, 29), kMiddle);
  EXPECT_EQ(t.Text(25, 40, 49), std::string(10, ' '));
  EXPECT_EQ(t.Attr(25, 40), 0x00);
}

TEST_F(CardFixture, ACardDrawnOverAnotherHidesItCompletely) {
  DrawCard(ctx, 10, 5, CardCode(kSpades, 10));
  // One row lower, as in a fanned pile: only the first card's top row stays visible, and its pips
  // must not show through the ace.
  DrawCard(ctx, 10, 6, CardCode(kHearts, kAce));
  EXPECT_EQ(t.Text(5, 10, 19), "10\x06\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(Box(10, 6), Frame({{{0, 0}, "A\x03"}, {{3, 4}, "\x03"}, {{6, 8}, "\x03" "A"}}));
}

TEST_F(CardFixture, EveryCardAsAGoldenScreen) {
  // One page per suit: ace to eight on the top row, nine to king below, then a back.
  const char* pages[] = {"cards_clubs", "cards_diamonds", "cards_hearts", "cards_spades"};
  for (int suit = 0; suit < 4; ++suit) {
    t.pc->bios.ClearScreen();
    for (int rank = 1; rank <= 13; ++rank) {
      const int i = rank - 1;
      // Eight cards fit across 80 columns. The nine has i = 8 and goes to column 1, row 9; the
      // king has i = 12 and goes to column 41, which leaves column 61 free for the back.
      DrawCard(ctx, 1 + 10 * (i % 8), 1 + 8 * (i / 8), CardCode(Suit(suit), rank));
    }
    DrawCard(ctx, 61, 9, kCardBack);
    EXPECT_EQ(testing::CompareGolden(t.pc->video, pages[suit]), "");
  }
  ctx.mono = 1;
  t.pc->bios.ClearScreen();
  // Counts on across the suits, so the twelve cards fill the top row and four places of the
  // second; the last stands at column 31, row 9.
  int i = 0;
  for (int suit = 0; suit < 4; ++suit) {
    for (int rank : {1, 7, 12}) {
      DrawCard(ctx, 1 + 10 * (i % 8), 1 + 8 * (i / 8), CardCode(Suit(suit), rank));
      ++i;
    }
  }
  DrawCard(ctx, 51, 9, kCardBack);
  EXPECT_EQ(testing::CompareGolden(t.pc->video, "cards_mono"), "");
}

TEST_F(CardFixture, TitleRunsDownTheLastColumn) {
  ShowTitle(ctx, "CALCULATION", 1);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(t.Char(1 + 2 * i, 80), uint8_t("CALCULATION"[i]));
    EXPECT_EQ(t.Attr(1 + 2 * i, 80), 0x0D);
    EXPECT_EQ(t.Char(2 + 2 * i, 80), ' ');
  }
  ctx.mono = 1;
  ShowTitle(ctx, "KLONDIKE", 3);
  EXPECT_EQ(t.Char(17, 80), 'E');
  EXPECT_EQ(t.Attr(17, 80), 0x0D);
}

}  // namespace
}  // namespace korvane
