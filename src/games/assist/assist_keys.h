// The assist's keys. None of them means anything in any game without assist: Backspace and
// Ctrl+Y are control characters no game reads (the reversals are Ctrl+A .. Ctrl+G only), "?"
// and Enter name no pile.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace korvane::games::assist {

inline constexpr char kUndoKey[] = "\b";      // Backspace (Ctrl+H)
inline constexpr char kRedoKey[] = "\x19";    // Ctrl+Y
inline constexpr char kHintKey[] = "?";
inline constexpr char kFinishKey[] = "\r";    // Enter

// A line of keys as the solver writes it ("^A" for Ctrl+A), one key a step: "^AZ" is
// {"^A", "Z"}.
std::vector<std::string> KeySteps(std::string_view keys);

}  // namespace korvane::games::assist
