// The sink for tests: it keeps what it was asked to play, either playing each note as it is
// given or queueing notes on a virtual clock as a device does.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pc/audio_sink.h"
#include "pc/clock.h"

namespace korvane::platform {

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
  // Queues as a device does: a note starts when the one before it ends (or when it is queued,
  // if that is later) on the clock, and AwaitPlayed sleeps until the place asked for.
  static std::unique_ptr<RecordingSink> Queueing(VirtualClock& clock, int sample_rate = 0);

  void Tone(int hz, int64_t sound_us, int64_t silence_us) override;
  void Idle() override { ++idles_; }
  void Queue(int hz, int64_t sound_us, int64_t silence_us) override;
  int64_t NotesEnd() override { return notes_end_us_; }
  void AwaitPlayed(int64_t place) override;

  const std::vector<Note>& notes() const { return notes_; }
  int idles() const { return idles_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  int sample_rate() const { return sample_rate_; }
  std::vector<int> Pitches() const;
  // A queueing recorder: when each note starts sounding, in microseconds of the clock.
  const std::vector<int64_t>& starts_us() const { return starts_us_; }
  // Called as each note begins (is queued), before its time passes.
  std::function<void(const Note&)> on_tone;
  void Clear() {
    notes_.clear();
    samples_.clear();
    starts_us_.clear();
    idles_ = 0;
  }

 private:
  void Record(int hz, int64_t sound_us, int64_t silence_us);

  Clock* clock_;
  VirtualClock* queue_clock_ = nullptr;
  int64_t notes_end_us_ = 0;
  std::vector<int64_t> starts_us_;
  int sample_rate_;
  std::vector<Note> notes_;
  std::vector<int16_t> samples_;
  int idles_ = 0;
};

}  // namespace korvane::platform
