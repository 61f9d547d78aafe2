#include "host/audio/alsa_sink.h"

#include <alloca.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "host/audio/alsa_library.h"
#include "host/audio/square_wave.h"

namespace korvane::platform {
namespace {

// ALSA reports its errors on stderr, which is our screen.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// How far ahead the feeder keeps silence queued behind notes still sounding, and how often it
// looks (more seldom while notes keep the device busy). The margin between the low mark and
// the shortest wait covers a late wake-up; what stays queued is also the longest a new note can
// trail the screen while the stream runs.
constexpr int64_t kLowMarkUs = 12000;
constexpr int64_t kTargetUs = 22000;
constexpr int64_t kShortestFeederWaitUs = 10000;
constexpr int64_t kLongestFeederWaitUs = 100000;
constexpr unsigned kLatencyUs = 60000;  // the device buffer
// At the end of the run the notes still queued sound out, but no longer than this.
constexpr int64_t kLongestCloseUs = 500000;
constexpr int64_t kCloseCheckUs = 10000;
// The most a sound server may hold beyond the device's buffer, as far as waiting goes.
constexpr int64_t kServerLatencyUs = 200000;
constexpr int kAwaitChecks = 8;  // a device slower than it says is asked again, then trusted

int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<AlsaSink> AlsaSink::Open(Clock& clock, const std::string& device) {
  const AlsaLibrary* loaded = LoadAlsaLibrary();
  return loaded ? Open(clock, device, *loaded) : nullptr;
}

std::unique_ptr<AlsaSink> AlsaSink::Open(Clock& clock, const std::string& device,
                                         const AlsaLibrary& alsa) {
  alsa.lib_error_set_handler(SilentAlsaErrors);
  snd_pcm_t* pcm = nullptr;
  if (alsa.pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  if (alsa.pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                          kSampleRate, 1, kLatencyUs) < 0) {
    alsa.pcm_close(pcm);
    return nullptr;
  }
  // Start as soon as anything is written: the default waits for a full buffer. (An underrun
  // still stops the stream, so that it never plays stale samples; the feeder prevents it
  // while notes sound.)
  const std::size_t sw_size = alsa.pcm_sw_params_sizeof();
  auto* sw = static_cast<snd_pcm_sw_params_t*>(alloca(sw_size));
  std::memset(sw, 0, sw_size);
  if (alsa.pcm_sw_params_current(pcm, sw) < 0 ||
      alsa.pcm_sw_params_set_start_threshold(pcm, sw, 1) < 0 || alsa.pcm_sw_params(pcm, sw) < 0) {
    alsa.pcm_close(pcm);
    return nullptr;
  }
  snd_pcm_uframes_t buffer = 0, period = 0;
  if (alsa.pcm_get_params(pcm, &buffer, &period) < 0 || buffer == 0) {
    alsa.pcm_close(pcm);
    return nullptr;
  }
  return std::unique_ptr<AlsaSink>(
      new AlsaSink(clock, alsa, pcm, kSampleRate, int64_t(buffer), int64_t(period)));
}

AlsaSink::AlsaSink(Clock& clock, const AlsaLibrary& alsa, snd_pcm_t* pcm, int rate,
                   int64_t buffer_frames, int64_t period_frames)
    : clock_(clock),
      alsa_(alsa),
      pcm_(pcm),
      rate_(rate),
      buffer_frames_(buffer_frames),
      // The first period a device plays after a start is the one a slow device may lose;
      // never more than half the buffer, so that the note itself finds room.
      lead_in_frames_(std::clamp<int64_t>(period_frames, 1, buffer_frames / 2)) {
  // The most ever written at once: a top-up, or the lead-in.
  AppendSilence(silence_, std::max(FramesFor(kTargetUs, rate_), lead_in_frames_));
  // The stream rests until the first note: no silence is fed before anything sounds.
  feeder_ = std::thread([this] { Feed(); });
}

AlsaSink::~AlsaSink() {
  const int64_t deadline_us = NowUs() + kLongestCloseUs;
  for (;;) {
    int64_t left_frames = 0;
    {
      std::lock_guard lock(mutex_);
      if (!broken_) left_frames = notes_end_ - PlayedFramesLocked();
    }
    const int64_t left_us = std::min(left_frames * 1000000 / rate_, deadline_us - NowUs());
    if (left_us <= 0) break;
    clock_.SleepMicroseconds(std::min(left_us, kCloseCheckUs));
  }
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  feeder_.join();
  // What is left is the feeder's silence, or a rest cut at the deadline.
  if (!resting_) alsa_.pcm_drop(pcm_);
  alsa_.pcm_close(pcm_);
}

bool AlsaSink::WriteLocked(const int16_t* frames, int64_t count) {
  while (count > 0 && !broken_) {
    const snd_pcm_sframes_t n = alsa_.pcm_writei(pcm_, frames, snd_pcm_uframes_t(count));
    if (n > 0) {
      frames += n;
      count -= n;
      written_frames_ += n;
      continue;
    }
    if (n == 0) {  // nothing taken: wait for room rather than spin
      alsa_.pcm_wait(pcm_, 100);
      continue;
    }
    // An underrun (-EPIPE) or a suspend (-ESTRPIPE) is recovered; anything else ends sound.
    if (alsa_.pcm_recover(pcm_, int(n), 1) < 0) broken_ = true;
  }
  return !broken_;
}

int64_t AlsaSink::RoomLocked() {
  if (broken_) return 0;
  snd_pcm_sframes_t avail = alsa_.pcm_avail(pcm_);
  if (avail < 0) {  // an underrun or a suspend: recovered, the buffer is then empty
    if (alsa_.pcm_recover(pcm_, int(avail), 1) < 0 || (avail = alsa_.pcm_avail(pcm_)) < 0) {
      broken_ = true;
      return 0;
    }
  }
  return std::min<int64_t>(avail, buffer_frames_);
}

void AlsaSink::PumpLocked() {
  if (PendingFramesLocked() == 0) return;  // nothing to hand over: a resting stream stays so
  const int64_t count = std::min(PendingFramesLocked(), RoomLocked());
  if (count > 0 && WriteLocked(pending_.data() + pending_from_, count)) pending_from_ += count;
  if (broken_ || pending_from_ == pending_.size()) {
    pending_.clear();
    pending_from_ = 0;
  }
}

int64_t AlsaSink::BufferedFramesLocked() {
  const snd_pcm_sframes_t avail = alsa_.pcm_avail(pcm_);
  if (avail < 0) return -1;
  return std::max<int64_t>(buffer_frames_ - avail, 0);
}

int64_t AlsaSink::QueuedFramesLocked() {
  if (resting_) return 0;  // stopped: the device holds nothing (and cannot say so)
  snd_pcm_sframes_t delay = 0;
  if (alsa_.pcm_delay(pcm_, &delay) < 0) return -1;
  return std::max<snd_pcm_sframes_t>(delay, 0);
}

int64_t AlsaSink::PlayedFramesLocked() {
  // A stream that cannot tell its delay has run dry (an underrun): all it was given played.
  return written_frames_ - std::max<int64_t>(QueuedFramesLocked(), 0);
}

int64_t AlsaSink::QueuedMicroseconds() {
  std::lock_guard lock(mutex_);
  const int64_t frames = QueuedFramesLocked();
  return frames < 0 ? -1 : (frames + PendingFramesLocked()) * 1000000 / rate_;
}

void AlsaSink::TopUpLocked(int64_t low_us, int64_t target_us) {
  if (PendingFramesLocked() > 0) return;  // notes are on their way: no silence before them
  // What is left in our own buffer (a sound server's latency beyond it does not feed the
  // device). A stream in underrun reports an error here: writing recovers it.
  const int64_t buffered = BufferedFramesLocked();
  if (buffered >= 0 && buffered >= FramesFor(low_us, rate_)) return;
  const int64_t want = FramesFor(target_us, rate_) - std::max<int64_t>(buffered, 0);
  WriteLocked(silence_.data(), std::min<int64_t>(want, int64_t(silence_.size())));
}

int64_t AlsaSink::FeederWaitUsLocked() {
  // Until the device is down to the low mark: a text of notes lets the feeder sleep through.
  const int64_t buffered = BufferedFramesLocked();
  if (buffered < 0) return kShortestFeederWaitUs;  // an underrun: the next look recovers it
  const int64_t until_low_us = buffered * 1000000 / rate_ - kLowMarkUs;
  const int64_t wait_us = std::clamp(until_low_us, kShortestFeederWaitUs, kLongestFeederWaitUs);
  // A device that has taken the notes at once still rests only when their time is over.
  const int64_t until_sounded_us = marks_.empty() ? 0 : marks_.back().soonest_us - NowUs();
  return until_sounded_us > 0 ? std::min(wait_us, until_sounded_us) : wait_us;
}

bool AlsaSink::NotesPlayedLocked() {
  if (PendingFramesLocked() > 0 || PlayedFramesLocked() < notes_end_) return false;
  // By the clock too: on a device that says it played them at once (ALSA's null device) the
  // notes still sound on, and a note queued meanwhile follows them without a new start.
  return marks_.empty() || NowUs() >= marks_.back().soonest_us;
}

void AlsaSink::RestLocked() {
  // Only silence is dropped, so the stop makes no click; a stream that cannot be stopped is
  // fed on.
  if (alsa_.pcm_drop(pcm_) >= 0) resting_ = true;
}

void AlsaSink::WakeLocked() {
  if (alsa_.pcm_prepare(pcm_) < 0) {
    broken_ = true;
    return;
  }
  resting_ = false;
  WriteLocked(silence_.data(), lead_in_frames_);
}

void AlsaSink::Feed() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (broken_ || resting_) {  // nothing will sound until a note comes (or never again)
      wake_.wait(lock, [this] { return stop_ || (!broken_ && !resting_); });
      continue;
    }
    wake_.wait_for(lock, std::chrono::microseconds(FeederWaitUsLocked()));
    if (stop_ || broken_) continue;
    PumpLocked();
    if (NotesPlayedLocked()) {
      RestLocked();
      if (resting_) continue;
    }
    TopUpLocked(kLowMarkUs, kTargetUs);
  }
}

void AlsaSink::Queue(int hz, int64_t sound_us, int64_t silence_us) {
  bool queued = false, woken = false, left_over = false;
  {
    std::lock_guard lock(mutex_);
    int64_t start_us = NowUs();
    if (resting_ && !broken_) {
      WakeLocked();
      woken = !broken_;
      start_us += lead_in_frames_ * 1000000 / rate_;
    }
    if (!broken_) {
      AppendSquareWave(pending_, hz, FramesFor(sound_us, rate_), rate_);
      AppendSilence(pending_, FramesFor(silence_us, rate_));
      notes_end_ = written_frames_ + PendingFramesLocked();
      const int64_t soonest_us = marks_.empty() ? 0 : marks_.back().soonest_us;
      marks_.push_back(
          NotesMark{notes_end_, std::max(start_us, soonest_us) + sound_us + silence_us});
      PumpLocked();
      queued = !broken_;
      left_over = PendingFramesLocked() > 0;
    }
  }
  if (!queued) {
    clock_.SleepMicroseconds(sound_us + silence_us);  // no device time: keep the timing
    return;
  }
  // A woken stream needs the feeder's silence behind its notes; a full device, the feeder to
  // hand over the rest as room comes.
  if (woken || left_over) wake_.notify_all();
}

int64_t AlsaSink::NotesEnd() {
  std::lock_guard lock(mutex_);
  return notes_end_;
}

int64_t AlsaSink::SoonestUsLocked(int64_t place) {
  while (!marks_.empty() && marks_.front().frame < place) marks_.pop_front();  // behind us
  if (marks_.empty()) return 0;
  const NotesMark& mark = marks_.front();
  return mark.soonest_us - (mark.frame - place) * 1000000 / rate_;
}

void AlsaSink::AwaitPlayed(int64_t place) {
  int64_t soonest_us = 0;
  {
    std::lock_guard lock(mutex_);
    soonest_us = SoonestUsLocked(place);
  }
  if (const int64_t early_us = soonest_us - NowUs(); early_us > 0)
    clock_.SleepMicroseconds(early_us);
  for (int i = 0; i < kAwaitChecks; ++i) {
    int64_t left_frames = 0;
    {
      std::lock_guard lock(mutex_);
      if (broken_) return;
      PumpLocked();  // in case the feeder is late
      // No more than could still be queued, whatever delay the device reports.
      left_frames = std::min(place - PlayedFramesLocked(),
                             place - written_frames_ + buffer_frames_ +
                                 FramesFor(kServerLatencyUs, rate_));
    }
    const int64_t left_us = left_frames * 1000000 / rate_;
    if (left_us <= 500) return;
    clock_.SleepMicroseconds(left_us);
  }
}

void AlsaSink::Tone(int hz, int64_t sound_us, int64_t silence_us) {
  const int64_t start_us = NowUs();
  Queue(hz, sound_us, silence_us);
  AwaitPlayed(NotesEnd() - FramesFor(silence_us, rate_));
  // A device that plays faster than real time (or says so) still gives the note its time.
  const int64_t elapsed_us = NowUs() - start_us;
  if (elapsed_us < sound_us) clock_.SleepMicroseconds(sound_us - elapsed_us);
}

}  // namespace korvane::platform
