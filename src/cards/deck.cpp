/*
 * A shuffle reseeds the generator from the time of day, draws the ordered codes 1..52 down into a
 * new order and copies them to deck[1..52]. ShuffleDeck runs this on the context's own generator
 * and clock, and resets cards_left together with the deck.
 */
#include "cards/deck.h"

#include <algorithm>
#include <cmath>

#include "cards/card.h"
#include "cards/card_context.h"

namespace korvane::cards {

int DrawPlace(double r, int c) {
  // Rounding in r x c must never give c + 1 (r just below 1) or 0.
  const int p = int(std::floor(r * c)) + 1;
  return std::clamp(p, 1, std::max(c, 1));
}

std::vector<int16_t> DrawDown(const std::vector<int16_t>& source, const UniformDraw& draw) {
  const int count = int(source.size());
  // T(1..count) the cards, T(count + 1) = 0 closes up the list as cards are taken out.
  std::vector<int16_t> t(count + 2, 0);
  for (int i = 0; i < count; ++i) t[i + 1] = source[i];
  std::vector<int16_t> result(count);
  for (int c = count; c >= 1; --c) {
    const int p = DrawPlace(draw(), c);
    result[c - 1] = t[p];
    // Closing up pulls in the 0 at t[count + 1]: with cards 7 8 9 and p = 2 the list becomes 7 9
    // 0.
    for (int f = p; f <= count; ++f) t[f] = t[f + 1];
  }
  return result;
}

UniformDraw Shuffles::Reseeded() const {
  rng.Randomize(time_of_day());
  // The draw keeps a pointer to the generator itself, so the generator must outlive it, while this
  // Shuffles may go first.
  platform::Generator* generator = &rng;
  return [generator] { return generator->Rnd(); };
}

Deck ShuffledDeck(const Shuffles& shuffles) {
  const UniformDraw draw = shuffles.Reseeded();
  std::vector<int16_t> ordered(kCardsInDeck);
  for (int i = 0; i < kCardsInDeck; ++i) ordered[i] = int16_t(i + 1);
  const std::vector<int16_t> shuffled = DrawDown(ordered, draw);
  Deck deck{};
  std::copy(shuffled.begin(), shuffled.end(), deck.begin() + 1);
  return deck;
}

Shuffles ShufflesOf(CardContext& ctx) {
  platform::Clock* clock = &ctx.pc.clock;
  return Shuffles{ctx.pc.rng, [clock] { return clock->SecondsSinceMidnight(); }};
}

void ReseedFromClock(CardContext& ctx) { ShufflesOf(ctx).Reseeded(); }

void ShuffleDeck(CardContext& ctx) {
  ctx.deck = ShuffledDeck(ShufflesOf(ctx));
  ctx.cards_left = kCardsInDeck;
}

}  // namespace korvane::cards
