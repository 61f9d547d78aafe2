// Silent sinks: one that only takes the notes' time on the platform clock (no device, or
// KORVANE_AUDIO=none), and one for tests that keeps what it was asked to play.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/audio_sink.h"
#include "platform/clock.h"

namespace korvane::platform {

class NullSink final : public AudioSink {
 public:
  explicit NullSink(Clock& clock) : clock_(clock) {}
  void Tone(int hz, int64_t sound_us, int64_t silence_us) override;

 private:
  Clock& clock_;
};

class RecordingSink final : public AudioSink {
 public:
  struct Note {
    int hz;
    int64_t sound_us;
    int64_t silence_us;
    bool operator==(const Note&) const = default;
  };

  // clock: when given, each note takes its time on it. sample_rate > 0: keep the samples too.
  explicit RecordingSink(Clock* clock = nullptr, int sample_rate = 0)
      : clock_(clock), sample_rate_(sample_rate) {}
  void Tone(int hz, int64_t sound_us, int64_t silence_us) override;
  void Idle() override { ++idles_; }

  const std::vector<Note>& notes() const { return notes_; }
  int idles() const { return idles_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  int sample_rate() const { return sample_rate_; }
  std::vector<int> Pitches() const;
  // Called as each note begins, before its time passes.
  std::function<void(const Note&)> on_tone;
  void Clear() {
    notes_.clear();
    samples_.clear();
    idles_ = 0;
  }

 private:
  Clock* clock_;
  int sample_rate_;
  std::vector<Note> notes_;
  std::vector<int16_t> samples_;
  int idles_ = 0;
};

}  // namespace korvane::platform
