// Whether ALSA's "default" device can reach anything that sounds, told without loading ALSA:
// a sound card's playback device, a sound server's socket, or an ALSA configuration the user
// or the system wrote (which may send "default" anywhere). When none is there, opening the
// device could only fail, so the run does without it.
#pragma once
#include <functional>
#include <string>

namespace korvane::platform {

// lookup gives an environment variable, or nullptr; root is put before the system's fixed
// paths (/dev/snd, /etc, /run), so that a test can lay out a machine of its own.
bool DefaultDeviceMaySound(const std::function<const char*(const char*)>& lookup,
                           const std::string& root = "");

}  // namespace korvane::platform
