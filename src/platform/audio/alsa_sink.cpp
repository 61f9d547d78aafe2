#include "platform/audio/alsa_sink.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>

#include "platform/audio/square_wave.h"

namespace korvane::platform {
namespace {

// ALSA reports its errors on stderr, which is our screen.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// How far ahead the feeder keeps silence queued, and how often it looks. The margin between
// the two covers a late wake-up; what stays queued is also the longest a new note can trail
// the screen. At the end of a text only a little is queued, and the feeder looks again soon:
// the next text (the next card of a deal) then starts with hardly any delay.
constexpr int64_t kTickUs = 10000;
constexpr int64_t kLowMarkUs = 12000;
constexpr int64_t kTargetUs = 22000;
constexpr int64_t kIdleLeadUs = 8000;
constexpr int64_t kSoonUs = 4000;
// Right after a note the next one of the same text is on its way: do not queue silence in
// front of it unless the stream is about to run dry. (The end of a text tops up at once.)
constexpr int64_t kGraceUs = 3000;
constexpr int64_t kDryUs = 1500;
constexpr unsigned kLatencyUs = 60000;  // the device buffer

int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<AlsaSink> AlsaSink::Open(Clock& clock, const std::string& device) {
  snd_lib_error_set_handler(SilentAlsaErrors);
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate,
                         1, kLatencyUs) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  // Start as soon as anything is written: the default waits for a full buffer. (An underrun
  // still stops the stream, so that it never plays stale samples; the feeder prevents it.)
  snd_pcm_sw_params_t* sw = nullptr;
  snd_pcm_sw_params_alloca(&sw);
  if (snd_pcm_sw_params_current(pcm, sw) < 0 ||
      snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) < 0 || snd_pcm_sw_params(pcm, sw) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  snd_pcm_uframes_t buffer = 0, period = 0;
  if (snd_pcm_get_params(pcm, &buffer, &period) < 0 || buffer == 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  return std::unique_ptr<AlsaSink>(new AlsaSink(clock, pcm, kSampleRate, int64_t(buffer)));
}

AlsaSink::AlsaSink(Clock& clock, snd_pcm_t* pcm, int rate, int64_t buffer_frames)
    : clock_(clock), pcm_(pcm), rate_(rate), buffer_frames_(buffer_frames) {
  AppendSilence(silence_, FramesFor(kTargetUs, rate_));  // the most ever written at once
  {
    std::lock_guard lock(mutex_);
    WriteLocked(silence_.data(), int64_t(silence_.size()));
  }
  feeder_ = std::thread([this] { Feed(); });
}

AlsaSink::~AlsaSink() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  feeder_.join();
  snd_pcm_drop(pcm_);
  snd_pcm_close(pcm_);
}

bool AlsaSink::WriteLocked(const int16_t* frames, int64_t count) {
  while (count > 0 && !broken_) {
    const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, frames, snd_pcm_uframes_t(count));
    if (n > 0) {
      frames += n;
      count -= n;
      continue;
    }
    if (n == 0) {  // nothing taken: wait for room rather than spin
      snd_pcm_wait(pcm_, 100);
      continue;
    }
    // An underrun (-EPIPE) or a suspend (-ESTRPIPE) is recovered; anything else ends sound.
    if (snd_pcm_recover(pcm_, int(n), 1) < 0) broken_ = true;
  }
  return !broken_;
}

int64_t AlsaSink::BufferedFramesLocked() {
  const snd_pcm_sframes_t avail = snd_pcm_avail(pcm_);
  if (avail < 0) return -1;
  return std::max<int64_t>(buffer_frames_ - avail, 0);
}

int64_t AlsaSink::QueuedFramesLocked() {
  snd_pcm_sframes_t delay = 0;
  if (snd_pcm_delay(pcm_, &delay) < 0) return -1;
  return std::max<snd_pcm_sframes_t>(delay, 0);
}

int64_t AlsaSink::QueuedMicroseconds() {
  std::lock_guard lock(mutex_);
  const int64_t frames = QueuedFramesLocked();
  return frames < 0 ? -1 : frames * 1000000 / rate_;
}

void AlsaSink::Feed() {
  std::unique_lock lock(mutex_);
  bool soon = false;
  while (!stop_) {
    const auto wait = std::chrono::microseconds(soon ? kSoonUs : kTickUs);
    soon = false;
    wake_.wait_for(lock, wait, [this] { return stop_ || rescheduled_; });
    if (rescheduled_) {  // a text just ended: look again soon rather than a tick from now
      rescheduled_ = false;
      soon = true;
      continue;
    }
    if (stop_ || broken_ || in_tone_) continue;
    const bool just_played = NowUs() - last_tone_us_ < kGraceUs;
    TopUpLocked(just_played ? kDryUs : kLowMarkUs, kTargetUs);
  }
}

void AlsaSink::TopUpLocked(int64_t low_us, int64_t target_us) {
  // What is left in our own buffer (a sound server's latency beyond it does not feed the
  // device). A stream in underrun reports an error here: writing recovers it.
  const int64_t buffered = BufferedFramesLocked();
  if (buffered >= 0 && buffered >= FramesFor(low_us, rate_)) return;
  const int64_t want = FramesFor(target_us, rate_) - std::max<int64_t>(buffered, 0);
  WriteLocked(silence_.data(), std::min<int64_t>(want, int64_t(silence_.size())));
}

void AlsaSink::Idle() {
  {
    std::lock_guard lock(mutex_);
    if (broken_) return;
    last_tone_us_ = 0;
    TopUpLocked(kIdleLeadUs, kIdleLeadUs);
    rescheduled_ = true;
  }
  wake_.notify_all();
}

void AlsaSink::Tone(int hz, int64_t sound_us, int64_t silence_us) {
  std::vector<int16_t> note;
  AppendSquareWave(note, hz, FramesFor(sound_us, rate_), rate_);
  AppendSilence(note, FramesFor(silence_us, rate_));

  const int64_t start_us = NowUs();
  int64_t ahead_us = -1;
  {
    std::lock_guard lock(mutex_);
    if (!broken_) {
      in_tone_ = true;
      if (WriteLocked(note.data(), int64_t(note.size()))) {
        const int64_t frames = QueuedFramesLocked();
        if (frames >= 0) ahead_us = frames * 1000000 / rate_;
      }
    }
  }
  if (ahead_us < 0) {
    clock_.SleepMicroseconds(sound_us + silence_us);  // no device time: keep the timing
  } else {
    // Until only the note's own silence is left queued; checked again in case the device
    // runs slower than it said.
    int64_t left_us = ahead_us - silence_us;
    for (int i = 0; i < 8 && left_us > 500; ++i) {
      clock_.SleepMicroseconds(left_us);
      const int64_t now_us = QueuedMicroseconds();
      left_us = now_us < 0 ? 0 : now_us - silence_us;
    }
    // A device that plays faster than real time (or says so) still gives the note its time.
    const int64_t elapsed_us = NowUs() - start_us;
    if (elapsed_us < sound_us) clock_.SleepMicroseconds(sound_us - elapsed_us);
  }
  {
    std::lock_guard lock(mutex_);
    in_tone_ = false;
    last_tone_us_ = NowUs();
  }
}

}  // namespace korvane::platform
