/*
 * Picks one sink from the environment and hands it to the player, which owns it from then on.
 */
#include "platform/audio/tone_output.h"

#include <cstdlib>
#include <string>

#include "platform/audio/alsa_sink.h"
#include "platform/audio/null_sink.h"
#include "platform/music_player.h"

namespace korvane::platform {

std::unique_ptr<TonePlayer> OpenTonePlayer(Clock& clock) {
  const char* setting = std::getenv("KORVANE_AUDIO");
  std::string device = setting && *setting ? setting : "default";
  // "alsa" is only another spelling of the default device.
  if (device == "alsa") device = "default";
  std::unique_ptr<AudioSink> sink;
  if (device != "none") sink = AlsaSink::Open(clock, device);
  // Reached with no sink both for "none" and after a failed open.
  if (!sink) sink = std::make_unique<NullSink>(clock);
  return std::make_unique<MusicPlayer>(std::move(sink));
}

}  // namespace korvane::platform
