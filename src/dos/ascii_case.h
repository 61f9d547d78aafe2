// Capitals the PC way: only the letters a..z change; every other byte, code page 437's
// accented letters included, stays as it is.
#pragma once
#include <string>

namespace korvane::platform {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

inline std::string AsciiUpper(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

}  // namespace korvane::platform
