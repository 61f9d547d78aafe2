// What the input layer adds to the shared state: the games' mouse handlers and the help
// screen that the in-game key reader serves.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "input/game_count.h"
#include "screen/screen_context.h"

namespace korvane::input {

// A game's mouse handler: called once per polling pass with the key read in that pass.
using GameMouseHandler = std::function<void(std::string& key)>;

struct InputContext : screen::ScreenContext {
  using ScreenContext::ScreenContext;

  std::array<GameMouseHandler, kGameCount + 1> game_mouse;  // by game number; [0] unused
  std::function<void(int game)> show_help;     // the help screen of a game, set by the program
  int right_button = 0;                        // the last click was made with the right button
};

void RegisterGameMouse(InputContext& ctx, int game, GameMouseHandler handler);

}  // namespace korvane::input
