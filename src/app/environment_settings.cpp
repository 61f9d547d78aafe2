/*
 * Reads three environment variables through a lookup function and checks them.
 * ReadEnvironmentSettings takes seed, sound and mouse in that order and returns at the first
 * fault, with error set and the later variables unread. The sound device's name is checked but not
 * stored in the result.
 */
#include "app/environment_settings.h"

#include <array>
#include <limits>
#include <string_view>

#include "app/whole_number.h"
#include "dos/ascii_case.h"
#include "host/terminal/mouse_setting.h"

namespace korvane::app {
namespace {

// Words meant to switch sound on or off, which no sound device is called; a blank or a
// control character is in no device's name either.
bool CannotBeASoundDevice(std::string_view value) {
  static constexpr std::array<std::string_view, 10> kSwitchWords = {
      "OFF", "ON", "NO", "YES", "FALSE", "TRUE", "0", "1", "MUTE", "QUIET"};
  // Without the cast, a signed char would make bytes from 0x80 up negative, and letters outside
  // ASCII would count as control characters.
  for (const char c : value)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return true;
  const std::string upper = platform::AsciiUpper(std::string(value));
  // Whole words are compared, in capitals: "Off" becomes "OFF" and is refused, while "none" is not
  // in the list and passes.
  for (const std::string_view word : kSwitchWords)
    if (upper == word) return true;
  return false;
}

}  // namespace

EnvironmentSettings ReadEnvironmentSettings(
    const std::function<const char*(const char*)>& lookup) {
  EnvironmentSettings settings;
  const auto value = [&lookup](const char* name) -> std::optional<std::string> {
    const char* text = lookup(name);
    if (!text || !*text) return std::nullopt;
    return std::string(text);
  };
  if (const auto seed = value("KORVANE_SEED")) {
    settings.seed = WholeNumber(*seed);
    // An empty seed otherwise means that none was given, so a text that cannot be read must end in
    // an error here.
    if (!settings.seed) {
      settings.error = "KORVANE_SEED is '" + *seed + "', not a whole number from 0 to " +
                       std::to_string(std::numeric_limits<uint64_t>::max());
      return settings;
    }
  }
  if (const auto audio = value("KORVANE_AUDIO"); audio && CannotBeASoundDevice(*audio)) {
    settings.error = "KORVANE_AUDIO is '" + *audio +
                     "', which names no sound device: 'none' turns the tones off, and an ALSA "
                     "device name such as 'default' plays them there";
    return settings;
  }
  if (const auto mouse = value("KORVANE_MOUSE")) {
    const auto setting = platform::host::ParseMouseSetting(mouse->c_str());
    if (!setting) {
      settings.error = "KORVANE_MOUSE is '" + *mouse +
                       "': 'none' ignores the mouse, and 'on' uses it inside GNU screen too";
      return settings;
    }
    settings.mouse = *setting;
  }
  return settings;
}

}  // namespace korvane::app
