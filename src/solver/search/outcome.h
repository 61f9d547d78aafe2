// What a search says about a deal.
#pragma once
#include <string_view>

namespace korvane::solver {

enum class Outcome {
  kWinnable,     // a winning line was found
  kNotWinnable,  // every table reachable from the deal was searched: none is won
  kUnknown,      // the node budget (or the depth the search keeps) ran out first
};

std::string_view OutcomeName(Outcome outcome);

}  // namespace korvane::solver
