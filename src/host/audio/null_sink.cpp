/*
 * Holds no samples: queued notes are just one end time on the monotonic clock, which Queue pushes
 * on and AwaitPlayed sleeps up to.
 */
#include "host/audio/null_sink.h"

#include <algorithm>

namespace korvane::platform {

void NullSink::Tone(int hz, int64_t sound_us, int64_t silence_us) {
  Queue(hz, sound_us, silence_us);
  AwaitPlayed(notes_end_us_);
}

void NullSink::Queue(int, int64_t sound_us, int64_t silence_us) {
  // With the old end at 5000 and the clock at 8000, a 1000 + 500 note ends at 9500.
  notes_end_us_ = std::max(clock_.MonotonicMicroseconds(), notes_end_us_) + sound_us + silence_us;
}

void NullSink::AwaitPlayed(int64_t place) {
  clock_.SleepMicroseconds(place - clock_.MonotonicMicroseconds());
}

}  // namespace korvane::platform
