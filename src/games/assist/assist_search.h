// The solver in the player's hands: from the table as it stands (face-down cards included), the
// next move of a winning line, or that none is left; and whether a deal can be won. Each answer
// is wanted within kAnswerMilliseconds on the PC's clock; past that it is "not found in time".
#pragma once
#include <cstdint>
#include <string>

#include "pc/clock.h"
#include "solver/search/outcome.h"
#include "solver/search/search.h"

namespace korvane::games::assist {

// The search's own share of the 250 ms a hint may take: drawing and the tone take the rest.
inline constexpr int64_t kAnswerMilliseconds = 200;
// Tables a hint may search when the clock does not run out first (a test's clock never does).
inline constexpr uint64_t kAnswerNodeBudget = 1000000;

enum class HintKind { kMove, kLost, kNotFound };

struct Hint {
  HintKind kind = HintKind::kNotFound;
  std::string keys;  // kMove: the move's keys as the solver writes them ("^A" for Ctrl+A)
  uint64_t nodes = 0;
};

template <typename Model>
class AssistSearch {
 public:
  using State = typename Model::State;

  explicit AssistSearch(platform::Clock& clock) : clock_(clock), search_(Limits()) {}

  // The whole result of a search from `state` within the time.
  solver::SearchResult<typename Model::Move> Run(const State& state) {
    deadline_us_ = clock_.MonotonicMicroseconds() + kAnswerMilliseconds * 1000;
    return search_.Run(state);
  }

  Hint Find(const State& state) {
    const auto result = Run(state);
    Hint hint;
    hint.nodes = result.nodes;
    if (result.outcome == solver::Outcome::kWinnable && !result.line.empty()) {
      hint.kind = HintKind::kMove;
      hint.keys = Model::Keys(result.line.front());
    } else if (result.outcome == solver::Outcome::kNotWinnable) {
      hint.kind = HintKind::kLost;
    }
    return hint;
  }

 private:
  solver::SearchLimits Limits() {
    solver::SearchLimits limits;
    limits.node_budget = kAnswerNodeBudget;
    limits.out_of_time = [this] { return clock_.MonotonicMicroseconds() >= deadline_us_; };
    return limits;
  }

  platform::Clock& clock_;
  int64_t deadline_us_ = 0;
  solver::Search<Model> search_;
};

}  // namespace korvane::games::assist
