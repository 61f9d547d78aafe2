/*
 * Maps a setting's text to one of three choices, then weighs that choice against running inside
 * GNU screen, which matters only for the default.
 */
#include "host/terminal/mouse_setting.h"

#include <cstring>

namespace korvane::platform::host {

std::optional<MouseSetting> ParseMouseSetting(const char* value) {
  if (value == nullptr || *value == '\0') return MouseSetting::kDefault;
  if (std::strcmp(value, "none") == 0) return MouseSetting::kNone;
  if (std::strcmp(value, "on") == 0) return MouseSetting::kOn;
  // The match is exact and case-sensitive, so "On" ends here.
  return std::nullopt;
}

bool WantsPointerReports(MouseSetting setting, bool inside_gnu_screen) {
  switch (setting) {
    case MouseSetting::kNone: return false;
    case MouseSetting::kOn: return true;
    case MouseSetting::kDefault: return !inside_gnu_screen;
  }
  return false;
}

}  // namespace korvane::platform::host
