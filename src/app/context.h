// The whole run's shared state, as the program builds it.
#pragma once

#include "scores/score_context.h"

namespace korvane::app {

struct Context : scores::ScoreContext {
  using ScoreContext::ScoreContext;
};

}  // namespace korvane::app
