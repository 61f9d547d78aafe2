// The in-game key reader: waits for a key or a click (the game's mouse handler turns a click
// into a key), serves "I" (help) and "@" (shell), and gives the key in capitals.
#pragma once
#include <string>

#include "input/input_context.h"

namespace korvane::input {

void GetGameKey(InputContext& ctx, int game, std::string& key);

// Letters a..z of a key text in capitals (both characters of an extended key).
std::string KeyToUpper(std::string key);

}  // namespace korvane::input
