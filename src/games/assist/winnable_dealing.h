// Dealing only winnable deals: shuffled again, before anything is shown, until the search
// proves a deal winnable in time; the kMaxDeals-th deal is dealt as it is.
#pragma once

#include "games/assist/assist_search.h"
#include "solver/search/outcome.h"

namespace korvane::games::assist {

// A deal the search cannot prove winnable in time is dealt again, at most so many times.
inline constexpr int kMaxDeals = 200;

template <typename Deal>
struct WinnableDeal {
  Deal deal;
  int dealt = 1;     // deals shuffled, this one included
  int cut_off = 0;   // searches the clock ended
  bool proved = false;
};

// `shuffle()` deals; `state_of(deal)` is what the search searches in it.
template <typename Model, typename Shuffle, typename StateOf>
auto ShuffleUntilWinnable(AssistSearch<Model>& search, Shuffle shuffle, StateOf state_of) {
  WinnableDeal<decltype(shuffle())> w{shuffle()};
  while (w.dealt < kMaxDeals) {
    const auto result = search.Run(state_of(w.deal));
    w.cut_off += result.timed_out;
    w.proved = result.outcome == solver::Outcome::kWinnable;
    if (w.proved) break;
    w.deal = shuffle();
    ++w.dealt;
  }
  return w;
}

}  // namespace korvane::games::assist
