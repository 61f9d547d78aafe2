// The player's settings file: lines "name = value" (blanks around either), blank lines and
// comment lines starting with '#'. Strict: one mistake anywhere and none of it is used, so a
// half-read file never plays differently from what the player wrote. The program only reads it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::app {

struct PlayerSettings {
  bool assist = false;          // assist = on|off
  bool winnable_deals = false;  // winnable-deals = on|off, which counts only with assist on
  std::optional<bool> sound;    // sound = on|off: the sound toggle at the start
  std::optional<bool> mouse;    // mouse = on|off: the mouse toggle at the start
  bool operator==(const PlayerSettings&) const = default;
};

struct SettingsRead {
  PlayerSettings settings;  // all defaults whenever problems is not empty
  // The lines to tell on standard error (without the program's name), each naming the file.
  std::vector<std::string> problems;
};

// The settings a file's bytes give; shown_name names the file in the problems.
SettingsRead ParseSettings(std::string_view bytes, const std::string& shown_name);

// The settings of the file: none there (or no file name at all) gives the defaults silently; a
// file that cannot be read, or is not a plain file, gives the defaults and one line saying why.
SettingsRead ReadSettingsFile(const std::filesystem::path& file);

}  // namespace korvane::app
