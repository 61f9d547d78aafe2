/*
 * Draws a card by writing short texts over one another on page 0, so the order matters: the frame
 * first, then the emblem, or the indices and the pips or court picture on top. DrawCard takes one
 * colour attribute from CardAttr for the whole card, except for the emblem, which has its own. All
 * writing goes through Put, which drops rows outside the screen, so a card may hang over the
 * bottom edge.
 */
#include "cards/draw_card.h"

#include <array>
#include <string>
#include <vector>

#include "cards/card.h"
#include "pc/video_memory.h"
#include "screen/attr.h"
#include "screen/direct_write.h"

namespace korvane::cards {
namespace {

// In the table below rows stay within 1..5 and columns within 3..6, so no pip touches the frame.
struct Pip {
  int row, col;  // offsets from the box's top-left cell
};

// Pips of the number cards by rank; the layouts are deliberately not mirror images.
const std::array<std::vector<Pip>, 11> kPips = {{
    {},
    {{3, 4}},
    {{2, 3}, {4, 6}},
    {{2, 3}, {4, 5}, {3, 4}},
    {{2, 3}, {4, 3}, {2, 6}, {4, 6}},
    {{2, 3}, {4, 3}, {2, 5}, {4, 5}, {3, 4}},
    {{2, 3}, {4, 3}, {2, 6}, {4, 6}, {3, 3}, {3, 6}},
    {{2, 3}, {4, 3}, {2, 5}, {4, 5}, {3, 3}, {3, 5}, {3, 4}},
    {{2, 3}, {4, 3}, {2, 6}, {4, 6}, {3, 3}, {3, 6}, {5, 3}, {1, 6}},
    {{2, 3}, {4, 3}, {2, 5}, {4, 5}, {3, 3}, {3, 5}, {5, 3}, {1, 5}, {3, 4}},
    {{2, 3}, {4, 3}, {2, 6}, {4, 6}, {3, 3}, {3, 6}, {5, 3}, {1, 6}, {1, 3}, {5, 6}},
}};

using Picture = std::array<std::array<uint8_t, 8>, 5>;

const Picture kJackPicture = {{
    {0x1E, 0x20, 0x2D, 0x2D, 0x2D, 0x2D, 0x2D, 0x20},
    {0xB3, 0x20, 0xFA, 0x27, 0x20, 0x60, 0xFA, 0x20},
    {0xB3, 0x20, 0x20, 0x20, 0xF5, 0x20, 0x20, 0xB3},
    {0xB3, 0xB3, 0x20, 0xC4, 0xC4, 0xC4, 0x20, 0xB3},
    {0x15, 0xC0, 0xC4, 0xC2, 0xC4, 0xC2, 0xC4, 0xD9},
}};
const Picture kQueenPicture = {{
    {0x20, 0x5E, 0x5E, 0x5E, 0x5E, 0x5E, 0x20, 0x0F},
    {0x20, 0xB3, 0xF8, 0x2E, 0xF8, 0xB3, 0x0F, 0xB3},
    {0x20, 0xC0, 0x20, 0x2D, 0x20, 0xD9, 0xB3, 0xB3},
    {0x20, 0x20, 0xBA, 0xBA, 0xBA, 0x20, 0xB3, 0x20},
    {0x20, 0x20, 0xBA, 0xBA, 0xBA, 0x20, 0x20, 0x20},
}};
const Picture kKingPicture = {{
    {0x20, 0xB3, 0x5E, 0x5E, 0x5E, 0x5E, 0xB3, 0x4F},
    {0x20, 0xC3, 0xC2, 0xC4, 0xC4, 0xC2, 0xB4, 0xBA},
    {0x20, 0x20, 0xFA, 0xDE, 0x20, 0xFA, 0x20, 0xBA},
    {0x20, 0x20, 0xC4, 0xC4, 0xC4, 0xC4, 0x20, 0xBA},
    {0x20, 0x20, 0x1D, 0x1D, 0x1D, 0x1D, 0x20, 0x15},
}};

const std::string kTopLine = "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF";
const std::string kMiddleLine = "\xB3        \xB3";
const std::string kBottomLine = "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9";
const std::string kBlankLine(kCardWidth, ' ');

// Writes within the box; a row outside the screen is skipped, so nothing lands beyond the page.
void Put(CardContext& ctx, std::string_view text, int row, int col, int attr) {
  if (row < 1 || row > platform::kRows) return;
  screen::WriteText(ctx, text, row, col, attr, 0);
}

}  // namespace

// The back is tested first because IsRed is meant for codes 1..52; code 0 would come out as a
// black card. With mono 1 the red suits share the black attribute.
int CardAttr(const CardContext& ctx, int card) {
  if (card == kCardBack) return ctx.mono == 1 ? screen::kMonoCardBackAttr : screen::kCardBackAttr;
  return ctx.mono != 1 && IsRed(card) ? screen::kRedCardAttr : screen::kBlackCardAttr;
}

void DrawCard(CardContext& ctx, int col, int row, int card) {
  // Erasing covers all 7 rows and 10 columns, frame included, and must return before -1 reaches
  // the suit and rank arithmetic.
  if (card == kNoCard) {
    for (int k = 0; k < kCardHeight; ++k) Put(ctx, kBlankLine, row + k, col, screen::kBlackOnBlack);
    return;
  }
  const int attr = CardAttr(ctx, card);
  Put(ctx, kTopLine, row, col, attr);
  for (int k = 1; k <= 5; ++k) Put(ctx, kMiddleLine, row + k, col, attr);
  Put(ctx, kBottomLine, row + 6, col, attr);

  if (card == kCardBack) {
    const int emblem_attr = ctx.mono == 1 ? screen::kMonoEmblemAttr : screen::kEmblemAttr;
    for (int i = 1; i <= 5; ++i) Put(ctx, ctx.emblem[i - 1], row + i, col + 2, emblem_attr);
    return;
  }

  const std::string rank_text = RankText(card);
  const std::string suit(1, SuitSymbol(card));
  // The indices overwrite the frame's top-left and bottom-right corners, so they come after it.
  Put(ctx, rank_text + suit, row, col, attr);
  // Right-aligned on the last column, col + 9: "10" starts at col + 7 and takes three cells, "A"
  // starts at col + 8 and takes two.
  Put(ctx, suit + rank_text, row + 6, col + 9 - int(rank_text.size()), attr);

  const int rank = Rank(card);
  // The empty entry 0 in kPips lets the rank serve as the index directly.
  if (rank <= 10) {
    for (const Pip& pip : kPips[rank]) Put(ctx, suit, row + pip.row, col + pip.col, attr);
    return;
  }
  const Picture& picture =
      rank == kJack ? kJackPicture : rank == kQueen ? kQueenPicture : kKingPicture;
  for (int i = 1; i <= 5; ++i) {
    const auto& line = picture[i - 1];
    // The length is passed because the picture rows have no terminating zero; 8 bytes from col + 1
    // just fill the inside of the frame.
    Put(ctx, std::string_view(reinterpret_cast<const char*>(line.data()), line.size()), row + i,
        col + 1, attr);
  }
}

}  // namespace korvane::cards
