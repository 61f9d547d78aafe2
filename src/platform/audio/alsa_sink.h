// Square-wave tones through ALSA. One stream is opened at start and kept for the run; a feeder
// thread keeps a little silence queued so the stream never runs dry, since a device or sound
// server that goes idle clips the start of the next note while it wakes up.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_sink.h"
#include "platform/clock.h"

typedef struct _snd_pcm snd_pcm_t;

namespace korvane::platform {

class AlsaSink final : public AudioSink {
 public:
  // nullptr when the device cannot be opened; ALSA's own messages never reach the terminal.
  static std::unique_ptr<AlsaSink> Open(Clock& clock, const std::string& device);
  ~AlsaSink() override;

  // Returns when the note's sound has been played and its silence has begun: the next note
  // is then queued right behind it, so a sequence keeps its rhythm.
  void Tone(int hz, int64_t sound_us, int64_t silence_us) override;
  // Queues silence behind the last note at once, before its own silence has run out.
  void Idle() override;

  int rate() const { return rate_; }
  // Microseconds queued ahead of the speaker; -1 when the device cannot tell.
  int64_t QueuedMicroseconds();

 private:
  AlsaSink(Clock& clock, snd_pcm_t* pcm, int rate, int64_t buffer_frames);
  void Feed();
  // Writes all frames, recovering from an underrun or a suspend; false on a hard error.
  bool WriteLocked(const int16_t* frames, int64_t count);
  // Frames written and not yet played: in our buffer only, and up to the speaker.
  int64_t BufferedFramesLocked();
  int64_t QueuedFramesLocked();
  // Queues silence up to target_us when less than low_us is left.
  void TopUpLocked(int64_t low_us, int64_t target_us);

  Clock& clock_;
  snd_pcm_t* pcm_;
  int rate_;
  int64_t buffer_frames_;
  bool broken_ = false;   // the device failed for good: notes only take their time
  bool in_tone_ = false;  // a note is sounding: queue nothing behind it
  int64_t last_tone_us_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool rescheduled_ = false;
  std::vector<int16_t> silence_;
  std::thread feeder_;
};

}  // namespace korvane::platform
