// The settings read from the environment (KORVANE_SEED, KORVANE_AUDIO, KORVANE_MOUSE), checked
// before the terminal is taken, so that a mistyped value is told rather than ignored.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/terminal/mouse_setting.h"

namespace korvane::app {

struct EnvironmentSettings {
  std::optional<uint64_t> seed;  // KORVANE_SEED: every shuffle of the run is reproducible
  platform::host::MouseSetting mouse = platform::host::MouseSetting::kDefault;  // KORVANE_MOUSE
  std::string error;             // not empty: what is wrong, naming the variable
};

// lookup gives a variable's value, or nullptr when it is not set; an empty value counts as
// not set.
EnvironmentSettings ReadEnvironmentSettings(
    const std::function<const char*(const char*)>& lookup);

}  // namespace korvane::app
