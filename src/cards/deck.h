// The shared deck and the draw-down shuffle.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "cards/card_context.h"

namespace korvane::cards {

// A uniform draw from [0, 1).
using UniformDraw = std::function<double()>;

// The place drawn from c cards: floor(r x c) + 1, kept within 1..c whatever r is.
int DrawPlace(double r, int c);

// Draw-down shuffle of a list: for c = count down to 1, a place p is drawn among the c cards
// still in the list; that card becomes result[c - 1] and the cards after it close up, so the
// first card drawn ends last (the top of a deck). source is taken in order, bottom first.
std::vector<int16_t> DrawDown(const std::vector<int16_t>& source, const UniformDraw& draw);

// Reseeds the PC's generator from the time of day, as every shuffle does first.
void ReseedFromClock(CardContext& ctx);

// deck[1..52] becomes a new order of the 52 cards and cards_left 52.
void ShuffleDeck(CardContext& ctx);

}  // namespace korvane::cards
