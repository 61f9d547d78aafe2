// A pile fanned downwards: each card one row below the one under it, covering all of that card
// but its index row. A pile too long for its rows closes up: the top card stays at the lowest
// row the game allows, the cards under it keep one index row each as far as rows remain, and
// the oldest cards, covered, are not drawn. Nothing is ever written outside rows 1..25.
#pragma once
#include <span>

#include "cards/card_context.h"

namespace korvane::games::kit {

struct FanLayout {
  int column;        // the boxes' left column
  int first_row;     // the bottom card's row
  int last_top_row;  // the lowest row the top card may take
};

// How many cards fit one row apart before the pile closes up.
int FanRoom(const FanLayout& layout);
// The row of card `index` (0 = bottom) in a pile of `count` cards; 0 when it is covered.
int FanRow(const FanLayout& layout, int count, int index);

// Draws a pile whose cards from `from` on are new or changed; a closed-up pile is drawn whole,
// since all its rows move.
void DrawFan(cards::CardContext& ctx, const FanLayout& layout, std::span<const int8_t> cards,
             int from);
// After the top card left a pile that now holds `cards`: blanks the box it covered and draws
// the new top card, or the whole pile while it stays closed up.
void DrawFanAfterRemoval(cards::CardContext& ctx, const FanLayout& layout,
                         std::span<const int8_t> cards);

}  // namespace korvane::games::kit
