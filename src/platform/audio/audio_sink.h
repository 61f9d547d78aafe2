// Where the tone player's notes go: a square wave of hz for sound_us, then silence for
// silence_us. Each call returns once the note has sounded.
#pragma once
#include <cstdint>

namespace korvane::platform {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void Tone(int hz, int64_t sound_us, int64_t silence_us) = 0;
  // The text that the notes came from is over: no note follows at once.
  virtual void Idle() {}
};

}  // namespace korvane::platform
