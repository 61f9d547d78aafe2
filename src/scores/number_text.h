// Numbers as the score screens print them.
#pragma once
#include <string>

namespace korvane::scores {

// A blank in front of a number that is not negative: 12 gives " 12", -3 gives "-3".
inline std::string SignedNumberText(int value) {
  return (value >= 0 ? " " : "") + std::to_string(value);
}

}  // namespace korvane::scores
