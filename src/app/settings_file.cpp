/*
 * Turns the text of a settings file into PlayerSettings, or into a list of problems and the
 * defaults. ReadSettingsFile gets the bytes and hands them to ParseSettings, which takes them line
 * by line, looks the name up in kSettings and lets that entry's function store the value. A
 * mistake does not stop the loop, so one run reports the mistakes on later lines too; the settings
 * gathered are thrown away at the end.
 */
#include "app/settings_file.h"

#include <array>
#include <cstdint>

#include "dos/durable_file.h"

namespace korvane::app {
namespace {

// A few lines; anything longer is not a settings file.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// Quoted from the file at most this long, so that a wild line stays one readable line.
constexpr std::size_t kMaxQuoted = 40;

constexpr std::string_view kDefaultsUsed = "none of its settings are used; the game starts with "
                                           "the defaults";

// A name as written in the file and the function that stores its value; a new setting needs an
// entry in kSettings, and the messages then list it too.
struct Setting {
  std::string_view name;
  void (*set)(PlayerSettings&, bool on);
};

constexpr std::array<Setting, 4> kSettings = {{
    {"assist", [](PlayerSettings& s, bool on) { s.assist = on; }},
    {"winnable-deals", [](PlayerSettings& s, bool on) { s.winnable_deals = on; }},
    {"sound", [](PlayerSettings& s, bool on) { s.sound = on; }},
    {"mouse", [](PlayerSettings& s, bool on) { s.mouse = on; }},
}};

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // The last non-blank exists because the first was found; '  on ' gives first 2, last 3 and a
  // length of 2.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Text from the file as it may be shown on a terminal: control bytes become '?'.
std::string Quoted(std::string_view text) {
  std::string shown;
  // The cast keeps bytes from 0x80 up as they are; where char is signed they would compare below '
  // ' and become '?'.
  for (const char c : text.substr(0, kMaxQuoted))
    shown += static_cast<unsigned char>(c) < ' ' || c == 0x7f ? '?' : c;
  if (text.size() > kMaxQuoted) shown += "...";
  return "'" + shown + "'";
}

std::string SettingNames() {
  std::string names;
  for (std::size_t i = 0; i < kSettings.size(); ++i)
    names += std::string(i == 0 ? "" : i + 1 == kSettings.size() ? " and " : ", ") +
             std::string(kSettings[i].name);
  return names;
}

// Exact match: 'On' or 'yes' gives nullopt, which the caller reports.
std::optional<bool> Switch(std::string_view value) {
  if (value == "on") return true;
  if (value == "off") return false;
  return std::nullopt;
}

}  // namespace

SettingsRead ParseSettings(std::string_view bytes, const std::string& shown_name) {
  SettingsRead read;
  std::array<int, kSettings.size()> set_on_line{};
  const auto fault = [&](int line, const std::string& what) {
    read.problems.push_back(shown_name + ":" + std::to_string(line) + ": " + what);
  };
  int number = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // A last line without a newline is taken whole, and bytes becomes empty, which ends the loop.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    // Without '=' the name is left empty, so the test below catches that line and '= on' alike.
    const std::string_view name =
        Trimmed(line.substr(0, equals == std::string_view::npos ? 0 : equals));
    if (equals == std::string_view::npos || name.empty()) {
      fault(number, "not a setting: a line is 'name = value', blank, or a comment starting "
                    "with #");
      continue;
    }
    const std::string_view value = Trimmed(line.substr(equals + 1));
    std::size_t which = 0;
    while (which < kSettings.size() && kSettings[which].name != name) ++which;
    if (which == kSettings.size()) {
      fault(number, "there is no setting " + Quoted(name) + "; the settings are " +
                        SettingNames());
      continue;
    }
    const Setting& setting = kSettings[which];
    if (set_on_line[which] != 0) {
      fault(number, std::string(setting.name) + " is set twice (first on line " +
                        std::to_string(set_on_line[which]) + ")");
      continue;
    }
    // Noted before the value is checked, so a later repeat is reported even if this value is
    // refused.
    set_on_line[which] = number;
    const std::optional<bool> on = Switch(value);
    if (!on) {
      fault(number, std::string(setting.name) + " is " + Quoted(value) + "; it is on or off");
      continue;
    }
    setting.set(read.settings, *on);
  }
  if (!read.problems.empty()) {
    read.settings = PlayerSettings{};
    read.problems.push_back(shown_name + ": " + std::string(kDefaultsUsed));
  }
  return read;
}

SettingsRead ReadSettingsFile(const std::filesystem::path& file) {
  if (file.empty()) return {};
  std::string bytes, why;
  // A link is followed: settings are often kept with the player's other dotfiles.
  switch (platform::ReadFileBytes(file, kMaxFileBytes + 1, bytes, why, platform::Links::kFollowed)) {
    case platform::ReadResult::kMissing: return {};
    case platform::ReadResult::kFailed:
      return {{}, {file.string() + ": it cannot be read (" + why + "); the game starts with the "
                                                                   "defaults"}};
    case platform::ReadResult::kRead: break;
  }
  // Reading was allowed one byte past the limit, so 65536 bytes pass and a longer file shows
  // itself here instead of being cut short unnoticed.
  if (bytes.size() > kMaxFileBytes)
    return {{}, {file.string() + ": it is longer than any settings file (over " +
                 std::to_string(kMaxFileBytes) + " bytes); the game starts with the defaults"}};
  return ParseSettings(bytes, file.string());
}

}  // namespace korvane::app
