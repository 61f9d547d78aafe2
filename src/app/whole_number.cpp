/*
 * Builds the number digit by digit, giving up at the first bad one.
 */
#include "app/whole_number.h"

#include <limits>

namespace korvane::app {

std::optional<uint64_t> WholeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = uint64_t(c - '0');
    // After 1844674407370955161 a 5 still fits, but a 6 is refused before the multiplication can
    // wrap.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace korvane::app
