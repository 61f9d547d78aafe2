/*
 * Looks for signs of sound from the environment and the file system, and answers at the first one
 * found. Explicit settings come first, then playback devices, system files, sockets under the
 * runtime directory and the user's own configuration. Nothing is opened for sound; only existence
 * counts.
 */
#include "host/audio/sound_device.h"

#include <filesystem>
#include <system_error>

namespace korvane::platform {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// A playback device of a sound card: /dev/snd/pcmC<card>D<device>p.
bool HasPlaybackDevice(const std::string& dev_snd) {
  // With an error_code a missing or unreadable directory does not throw; the loop ends and the
  // answer is false.
  std::error_code ec;
  for (fs::directory_iterator it(dev_snd, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // "pcmC0D0p" matches; "pcmC0D0c" fails on its last letter and "controlC0" on its prefix.
    if (name.rfind("pcmC", 0) == 0 && name.size() > 4 && name.back() == 'p') return true;
  }
  return false;
}

}  // namespace

bool DefaultDeviceMaySound(const std::function<const char*(const char*)>& lookup,
                           const std::string& root) {
  const auto set = [&lookup](const char* name) {
    const char* value = lookup(name);
    // An empty variable counts the same as an unset one.
    return value && *value ? std::string(value) : std::string();
  };
  // Settings that point ALSA or a sound server somewhere on purpose.
  if (!set("ALSA_CONFIG_PATH").empty() || !set("PULSE_SERVER").empty() ||
      !set("PIPEWIRE_REMOTE").empty())
    return true;
  if (HasPlaybackDevice(root + "/dev/snd")) return true;
  if (Exists(root + "/etc/asound.conf") || Exists(root + "/run/pulse/native")) return true;
  if (const std::string runtime = set("XDG_RUNTIME_DIR"); !runtime.empty()) {
    if (Exists(runtime + "/pulse/native") || Exists(runtime + "/pipewire-0")) return true;
  }
  const std::string home = set("HOME");
  std::string config = set("XDG_CONFIG_HOME");
  // Without HOME, config stays empty, so "/.config" at the root is not tried.
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (!home.empty() && Exists(home + "/.asoundrc")) return true;
  if (!config.empty() && Exists(config + "/alsa/asoundrc")) return true;
  return false;
}

}  // namespace korvane::platform
