// The program's tone player: ALSA's "default" device, or silence with the same timing when
// no device opens or KORVANE_AUDIO=none. KORVANE_AUDIO=<device> picks another ALSA device.
// ALSA is loaded only to be opened: with KORVANE_AUDIO=none, or KORVANE_AUDIO unset on a
// machine where "default" can reach no sound, the run never maps libasound.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "pc/audio_sink.h"
#include "pc/clock.h"
#include "pc/tone_player.h"

namespace korvane::platform {

// What choosing the sink needs from the machine; tests put stand-ins here.
struct SoundMachine {
  // Whether "default" can reach anything that sounds (DefaultDeviceMaySound).
  std::function<bool()> default_device_may_sound;
  // The ALSA sink of a device, or nullptr (AlsaSink::Open).
  std::function<std::unique_ptr<AudioSink>(Clock&, const std::string& device)> open_alsa;
};

// From KORVANE_AUDIO and this machine.
std::unique_ptr<TonePlayer> OpenTonePlayer(Clock& clock);
// setting: KORVANE_AUDIO's value, or nullptr when it is not set.
std::unique_ptr<TonePlayer> OpenTonePlayer(Clock& clock, const char* setting,
                                           const SoundMachine& machine);

}  // namespace korvane::platform
