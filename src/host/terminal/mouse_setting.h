// KORVANE_MOUSE, and whether the terminal is asked for pointer reports.
#pragma once
#include <optional>

namespace korvane::platform::host {

enum class MouseSetting {
  kDefault,  // not set: the mouse, except inside GNU screen
  kNone,     // "none": the mouse is ignored
  kOn,       // "on": the mouse, inside GNU screen too
};

// The setting a value names (nullptr or empty: not set); none for a value that names none.
std::optional<MouseSetting> ParseMouseSetting(const char* value);

// GNU screen holds a lone Esc back while pointer reports are on, as the possible start of a
// report, until the next key comes, and then sends both at once: there Esc would not act by
// itself. So inside it the reports stay off unless the player asks for them.
bool WantsPointerReports(MouseSetting setting, bool inside_gnu_screen);

}  // namespace korvane::platform::host
