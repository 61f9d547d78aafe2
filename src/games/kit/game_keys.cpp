/*
 * Converts between one-character key texts and pile numbers counted from 1, with 0 for no match.
 */
#include "games/kit/game_keys.h"

namespace korvane::games::kit {

// With first 'A' and count 7, "C" gives 3, while "H" works out as 8 and gives 0.
int LetterIndex(const std::string& key, char first, int count) {
  if (key.size() != 1) return 0;
  const int index = key[0] - first + 1;
  return (index >= 1 && index <= count) ? index : 0;
}

int CtrlLetterIndex(const std::string& key, int count) {
  if (key.size() != 1) return 0;
  const int code = static_cast<unsigned char>(key[0]);
  return (code >= 1 && code <= count) ? code : 0;
}

std::string LetterKey(char first, int index) { return std::string(1, char(first + index - 1)); }

}  // namespace korvane::games::kit
