// A card as a box of 10 x 7 cells: frame, corner indices, pips or a court picture; the card
// back with its emblem; or the box blanked. Always on page 0.
#pragma once

#include "cards/card_context.h"

namespace korvane::cards {

inline constexpr int kCardWidth = 10;
inline constexpr int kCardHeight = 7;

// The attribute a card (1..52 or the back, 0) is drawn in.
int CardAttr(const CardContext& ctx, int card);

// (col, row) is the box's top-left cell; card 1..52, 0 the back, -1 erase. Rows of the box
// below row 25 are skipped.
void DrawCard(CardContext& ctx, int col, int row, int card);

}  // namespace korvane::cards
