// What the player chose for a run, from the command line, the environment and the settings
// file: the command line wins over both, an environment variable set over the file.
#pragma once
#include <optional>

#include "app/settings_file.h"
#include "games/assist/assist_options.h"
#include "host/terminal/mouse_setting.h"

namespace korvane::app {

struct RunChoices {
  games::assist::AssistOptions assist;
  // The sound and mouse toggles at the start, then as the player leaves them from one game to
  // the next. Unset: as without a settings file (sound on and the mouse as the driver is
  // found, at every return to the main menu).
  std::optional<bool> sound;
  std::optional<bool> mouse;
  bool operator==(const RunChoices&) const = default;
};

// assist_asked: --assist. mouse_variable: KORVANE_MOUSE as read (kDefault when not set).
RunChoices ChooseForRun(bool assist_asked, platform::host::MouseSetting mouse_variable,
                        const PlayerSettings& file);

// Whether the terminal is asked for pointer reports: KORVANE_MOUSE when set; else "mouse = on"
// asks for them inside GNU screen too, for the toggle to start on there.
platform::host::MouseSetting PointerReportsFor(platform::host::MouseSetting mouse_variable,
                                               const PlayerSettings& file);

}  // namespace korvane::app
