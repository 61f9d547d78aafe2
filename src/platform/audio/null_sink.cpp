/*
 * Lets notes pass without a device: one sink just sleeps for sound plus silence, the other stores
 * the note, calls its hook, renders samples when it has a rate, and sleeps last if it has a clock.
 */
#include "platform/audio/null_sink.h"

#include "platform/audio/square_wave.h"

namespace korvane::platform {

void NullSink::Tone(int, int64_t sound_us, int64_t silence_us) {
  clock_.SleepMicroseconds(sound_us + silence_us);
}

void RecordingSink::Tone(int hz, int64_t sound_us, int64_t silence_us) {
  notes_.push_back(Note{hz, sound_us, silence_us});
  if (on_tone) on_tone(notes_.back());
  if (sample_rate_ > 0) {
    AppendSquareWave(samples_, hz, FramesFor(sound_us, sample_rate_), sample_rate_);
    AppendSilence(samples_, FramesFor(silence_us, sample_rate_));
  }
  if (clock_) clock_->SleepMicroseconds(sound_us + silence_us);
}

std::vector<int> RecordingSink::Pitches() const {
  std::vector<int> out;
  for (const Note& n : notes_) out.push_back(n.hz);
  return out;
}

}  // namespace korvane::platform
