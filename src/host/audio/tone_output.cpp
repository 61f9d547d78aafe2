/*
 * Chooses a sink from the setting and the machine, then hands its ownership to a MusicPlayer. The
 * short overload fills in the real environment, probe and ALSA opener; the other one makes the
 * decision using only what it is given.
 */
#include "host/audio/tone_output.h"

#include <cstdlib>
#include <string>

#include "host/audio/alsa_sink.h"
#include "host/audio/null_sink.h"
#include "host/audio/sound_device.h"
#include "pc/music_player.h"

namespace korvane::platform {

std::unique_ptr<TonePlayer> OpenTonePlayer(Clock& clock) {
  const SoundMachine machine{
      [] { return DefaultDeviceMaySound([](const char* name) { return std::getenv(name); }); },
      [](Clock& c, const std::string& device) -> std::unique_ptr<AudioSink> {
        return AlsaSink::Open(c, device);
      }};
  return OpenTonePlayer(clock, std::getenv("KORVANE_AUDIO"), machine);
}

std::unique_ptr<TonePlayer> OpenTonePlayer(Clock& clock, const char* setting,
                                           const SoundMachine& machine) {
  // An empty setting counts as none, so it leads to "default" and the probe.
  const bool chosen = setting && *setting;  // a device named on purpose is always tried
  std::string device = chosen ? setting : "default";
  if (device == "alsa") device = "default";
  std::unique_ptr<AudioSink> sink;
  // The probe runs only when nothing was chosen.
  if (device != "none" && (chosen || machine.default_device_may_sound()))
    sink = machine.open_alsa(clock, device);
  // Reached for "none", a failed probe or a null from open_alsa, so the player gets a sink in each
  // case.
  if (!sink) sink = std::make_unique<NullSink>(clock);
  return std::make_unique<MusicPlayer>(std::move(sink));
}

}  // namespace korvane::platform
