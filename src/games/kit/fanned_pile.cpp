/*
 * Works out which row each card of a fanned pile takes and redraws only what a change has touched,
 * or the whole pile when its rows shift.
 */
#include "games/kit/fanned_pile.h"

#include <algorithm>

#include "cards/card.h"
#include "cards/draw_card.h"

namespace korvane::games::kit {

int FanRoom(const FanLayout& layout) { return layout.last_top_row - layout.first_row + 1; }

// With rows 9 to 25 there is room for 17 cards; of 20, indexes 0 to 2 give 0, index 3 lands on row
// 9 and index 19 on row 25.
int FanRow(const FanLayout& layout, int count, int index) {
  const int hidden = std::max(0, count - FanRoom(layout));
  if (index < hidden) return 0;
  return layout.first_row + index - hidden;
}

void DrawFan(cards::CardContext& ctx, const FanLayout& layout, std::span<const int8_t> cards,
             int from) {
  const int count = int(cards.size());
  if (count > FanRoom(layout)) from = 0;
  for (int i = std::max(from, 0); i < count; ++i)
    if (const int row = FanRow(layout, count, i)) cards::DrawCard(ctx, layout.column, row, cards[i]);
}

void DrawFanAfterRemoval(cards::CardContext& ctx, const FanLayout& layout,
                         std::span<const int8_t> cards) {
  const int count = int(cards.size());
  if (count >= FanRoom(layout)) {  // the top card's row is the same as the one that left
    DrawFan(ctx, layout, cards, 0);
    return;
  }
  // Blank first: the two boxes overlap, so blanking afterwards would wipe part of the new top
  // card.
  cards::DrawCard(ctx, layout.column, layout.first_row + count, cards::kNoCard);
  if (count > 0) cards::DrawCard(ctx, layout.column, layout.first_row + count - 1, cards[count - 1]);
}

}  // namespace korvane::games::kit
