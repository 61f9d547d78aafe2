// The state of the run that the screen layer and everything above it share: the emulated PC,
// the colour choice, the mouse and sound settings and the window stack.
#pragma once
#include <cstdint>
#include <functional>

#include "pc/pc.h"
#include "screen/attr.h"
#include "screen/window_stack.h"

namespace korvane::screen {

// Colour settings chosen once at start-up from `mono`.
struct ColourSettings {
  uint8_t highlight = kLabelAttr;  // attribute byte of the games' labels
  int main_menu_background = 1;
  int game_menu_background = 4;
  int main_menu_bar_background = 0;
  int game_menu_bar_background = 0;
};

ColourSettings ColourSettingsFor(int mono);

struct ScreenContext {
  explicit ScreenContext(platform::Pc& pc_in) : pc(pc_in) {}
  virtual ~ScreenContext() = default;

  platform::Pc& pc;
  int mono = 0;
  ColourSettings colours = ColourSettingsFor(0);
  int mouse_on = 0;
  int sound_on = 1;
  WindowStack windows;

  // Services of the layers above that the bar menu calls while it waits: the toggle labels
  // (mouse_mode, sound) and the shell escape.
  std::function<void(int, int)> show_toggles;
  std::function<void()> shell_to_dos;
};

}  // namespace korvane::screen
