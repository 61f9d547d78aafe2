// What the cards layer adds to the shared state: the deck and the card-back emblem.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "cards/deck.h"
#include "input/input_context.h"

namespace korvane::cards {

struct CardContext : input::InputContext {
  using InputContext::InputContext;

  // deck[1..52]; the undealt cards are deck[1..cards_left], the top one deck[cards_left].
  Deck deck{};
  int cards_left = 0;
  // The five emblem lines of the card back, set once at start-up.
  std::array<std::string, 5> emblem;
};

}  // namespace korvane::cards
