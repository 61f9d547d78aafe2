/*
 * Records what it is asked to play, plus the samples when a rate is set, and lets each note's time
 * pass on a clock in one of two ways. Without a queue clock, Queue hands over to Tone, which
 * records the note and then sleeps it out. With one, Tone hands over to Queue, which only reserves
 * a place after the notes before it, and then sleeps to the end of that place through AwaitPlayed.
 */
#include "support/recording_sink.h"

#include <algorithm>

#include "host/audio/square_wave.h"

namespace korvane::platform {

std::unique_ptr<RecordingSink> RecordingSink::Queueing(VirtualClock& clock, int sample_rate) {
  auto sink = std::make_unique<RecordingSink>(&clock, sample_rate);
  sink->queue_clock_ = &clock;
  return sink;
}

void RecordingSink::Record(int hz, int64_t sound_us, int64_t silence_us) {
  notes_.push_back(Note{hz, sound_us, silence_us});
  if (on_tone) on_tone(notes_.back());
  if (sample_rate_ > 0) {
    AppendSquareWave(samples_, hz, FramesFor(sound_us, sample_rate_), sample_rate_);
    AppendSilence(samples_, FramesFor(silence_us, sample_rate_));
  }
}

void RecordingSink::Tone(int hz, int64_t sound_us, int64_t silence_us) {
  if (queue_clock_) {  // as a device: the note sounds after those queued, and is waited out
    Queue(hz, sound_us, silence_us);
    AwaitPlayed(notes_end_us_);
    return;
  }
  Record(hz, sound_us, silence_us);
  if (clock_) clock_->SleepMicroseconds(sound_us + silence_us);
}

void RecordingSink::Queue(int hz, int64_t sound_us, int64_t silence_us) {
  if (!queue_clock_) {
    Tone(hz, sound_us, silence_us);
    return;
  }
  // With the clock at 100 and earlier notes ending at 250, a note of 50 + 10 starts at 250 and
  // moves the end to 310.
  const int64_t start = std::max(queue_clock_->slept_microseconds(), notes_end_us_);
  starts_us_.push_back(start);
  notes_end_us_ = start + sound_us + silence_us;
  Record(hz, sound_us, silence_us);
}

void RecordingSink::AwaitPlayed(int64_t place) {
  if (queue_clock_) queue_clock_->SleepMicroseconds(place - queue_clock_->slept_microseconds());
}

std::vector<int> RecordingSink::Pitches() const {
  std::vector<int> out;
  for (const Note& n : notes_) out.push_back(n.hz);
  return out;
}

}  // namespace korvane::platform
