/*
 * Splits a line of keys into steps: "^" takes the next character along, but stands alone at the
 * very end.
 */
#include "games/assist/assist_keys.h"

namespace korvane::games::assist {

std::vector<std::string> KeySteps(std::string_view keys) {
  std::vector<std::string> steps;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::size_t length = keys[i] == '^' && i + 1 < keys.size() ? 2 : 1;
    steps.emplace_back(keys.substr(i, length));
    i += length - 1;
  }
  return steps;
}

}  // namespace korvane::games::assist
