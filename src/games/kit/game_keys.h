// The keys the games read, compared whole: a pile letter, a Ctrl+letter or Esc is a key text
// of one character, never a part of an extended key (character 0 and a scan code).
#pragma once
#include <string>
#include <string_view>

namespace korvane::games::kit {

inline constexpr std::string_view kEsc = "\x1b";

// 1..count when key is the single letter first + 0 .. first + count - 1; else 0.
int LetterIndex(const std::string& key, char first, int count);
// 1..count when key is the single character Ctrl+A .. (codes 1..count); else 0.
int CtrlLetterIndex(const std::string& key, int count);
// The letter first + index - 1 as a key text.
std::string LetterKey(char first, int index);

}  // namespace korvane::games::kit
