// The deck and the draw-down shuffle.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "pc/clock.h"

namespace korvane::cards {

struct CardContext;

// deck[1..52], element 0 unused; the top card is the one of the highest index.
using Deck = std::array<int16_t, 53>;

// A uniform draw from [0, 1).
using UniformDraw = std::function<double()>;

// The place drawn from c cards: floor(r x c) + 1, kept within 1..c whatever r is.
int DrawPlace(double r, int c);

// Draw-down shuffle of a list: for c = count down to 1, a place p is drawn among the c cards
// still in the list; that card becomes result[c - 1] and the cards after it close up, so the
// first card drawn ends last (the top of a deck). source is taken in order, bottom first.
std::vector<int16_t> DrawDown(const std::vector<int16_t>& source, const UniformDraw& draw);

// What a deal's shuffles draw from: the PC's generator, reseeded from the time of day before
// every shuffle. A generator with a fixed seed ignores the time, so a seeded deal needs no
// clock: time_of_day is then never asked.
struct Shuffles {
  platform::Generator& rng;
  std::function<double()> time_of_day = [] { return 0.0; };

  // Reseeds the generator and hands out its draws for one shuffle.
  UniformDraw Reseeded() const;
};

// A new order of the 52 cards in deck[1..52], after a reseed.
Deck ShuffledDeck(const Shuffles& shuffles);

// The shuffles of the PC's own generator and clock.
Shuffles ShufflesOf(CardContext& ctx);

// Reseeds the PC's generator from the time of day, as every shuffle does first.
void ReseedFromClock(CardContext& ctx);

// deck[1..52] becomes a new order of the 52 cards and cards_left 52.
void ShuffleDeck(CardContext& ctx);

}  // namespace korvane::cards
