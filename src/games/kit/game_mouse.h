// A game's mouse handler bound to the in-game key reader for the length of one game, so the
// handler can hold that game's state; and the cursor hidden before a game draws.
#pragma once
#include <string>
#include <string_view>


#include "input/input_context.h"

namespace korvane::games::kit {

class GameMouseBinding {
 public:
  GameMouseBinding(input::InputContext& ctx, int game, input::GameMouseHandler handler);
  ~GameMouseBinding();
  GameMouseBinding(const GameMouseBinding&) = delete;
  GameMouseBinding& operator=(const GameMouseBinding&) = delete;

 private:
  input::InputContext& ctx_;
  int game_;
};

// After each key: the cursor is hidden while the game draws (GetGameKey shows it again).
void HideMouseIfOn(input::InputContext& ctx);
// The next key of a game as its loops take it: read with GetGameKey, the cursor hidden, then
// the key's tone.
std::string TakeGameKey(input::InputContext& ctx, int game, std::string_view tone);

}  // namespace korvane::games::kit
