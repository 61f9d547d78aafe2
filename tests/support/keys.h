// The keys the tests type, as the scripted console hands them to the program: written out
// here, not taken from the code under test, so that a wrong constant there shows.
#pragma once
#include <string>
#include <vector>

namespace korvane::testing {

inline const std::string kEsc = "\x1b";

// Each character a key of its own, as typed one after another.
inline std::vector<std::string> Keys(const std::string& chars) {
  std::vector<std::string> keys;
  for (char c : chars) keys.push_back(std::string(1, c));
  return keys;
}

}  // namespace korvane::testing
