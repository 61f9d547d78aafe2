// The silent sink: it only takes the notes' time on the platform clock (no device, or
// KORVANE_AUDIO=none), queueing them as a device does so that the screen leads the silence
// just as it leads the sound.
#pragma once
#include <cstdint>

#include "pc/audio_sink.h"
#include "pc/clock.h"

namespace korvane::platform {

class NullSink final : public AudioSink {
 public:
  explicit NullSink(Clock& clock) : clock_(clock) {}
  void Tone(int hz, int64_t sound_us, int64_t silence_us) override;
  // A note starts when the one before it ends, or when it is queued if that is later.
  void Queue(int hz, int64_t sound_us, int64_t silence_us) override;
  int64_t NotesEnd() override { return notes_end_us_; }
  void AwaitPlayed(int64_t place) override;

 private:
  Clock& clock_;
  int64_t notes_end_us_ = 0;  // on the clock's monotonic microseconds
};

}  // namespace korvane::platform
