/*
 * Maps a search outcome to static text, so the returned view never dangles.
 */
#include "solver/search/outcome.h"

namespace korvane::solver {

std::string_view OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kWinnable: return "winnable";
    case Outcome::kNotWinnable: return "not winnable";
    case Outcome::kUnknown: return "unknown";
  }
  // Reached only by a value that matches no enumerator.
  return "unknown";
}

}  // namespace korvane::solver
