// What the scoring layer adds to the shared state: the rank title of the last score shown.
#pragma once
#include <string>

#include "cards/card_context.h"

namespace korvane::scores {

struct ScoreContext : cards::CardContext {
  using CardContext::CardContext;
  std::string rank_title;
};

}  // namespace korvane::scores
