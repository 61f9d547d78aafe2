/*
 * Stands in for a sound library's playback stream by filling a table of function pointers that all
 * act on one FakePcm. Each stream call takes the mutex and counts itself. Reads, writes and drops
 * then bring the played count up to date from the clock before they look at the state. No thread
 * plays the frames, so a stream is found to have run dry only when such a call asks. Tests read
 * the counters and the kept frames, or wait on the condition variable, from their own thread.
 */
#include "support/fake_pcm.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace korvane::testing {
namespace {

// Set by the constructor and cleared by the destructor, so the stream calls need a living FakePcm.
FakePcm* open_stream = nullptr;
constexpr int kRate = 48000;

// Only a non-null token: the functions ignore the handle they are given and go through
// open_stream.
snd_pcm_t* Handle() { return reinterpret_cast<snd_pcm_t*>(&open_stream); }

}  // namespace

// The library's functions, each on the one open stream.
struct FakePcm::Access {
  static FakePcm& Stream() { return *open_stream; }

  // Waiters are notified before the caller has changed anything, but they cannot test their
  // condition until the returned lock is released, so they see the finished change.
  static std::unique_lock<std::mutex> Lock() {
    std::unique_lock lock(Stream().mutex_);
    ++Stream().calls_;
    Stream().changed_.notify_all();
    return lock;
  }

  // Counts all earlier frames as played, so the new start begins with an empty buffer while
  // frames_ keeps its history.
  static void Start(FakePcm& s) {
    s.played_ = int64_t(s.frames_.size());
    s.start_index_ = s.frames_.size();
    s.state_ = State::kPrepared;
  }

  static snd_pcm_sframes_t Avail(snd_pcm_t*) {
    auto lock = Lock();
    FakePcm& s = Stream();
    // Must come before the state checks, since it may itself move the stream to kRanDry.
    const int64_t played = s.PlayedLocked();
    if (s.state_ == State::kStopped) return -EBADFD;
    if (s.state_ == State::kRanDry) return -EPIPE;
    return s.buffer_frames_ - (int64_t(s.frames_.size()) - played);
  }

  static int Delay(snd_pcm_t*, snd_pcm_sframes_t* delay) {
    auto lock = Lock();
    FakePcm& s = Stream();
    const int64_t played = s.PlayedLocked();
    if (s.state_ == State::kStopped) return -EBADFD;
    if (s.state_ == State::kRanDry) return -EPIPE;
    *delay = int64_t(s.frames_.size()) - played;
    return 0;
  }

  static snd_pcm_sframes_t Write(snd_pcm_t*, const void* buffer, snd_pcm_uframes_t size) {
    auto lock = Lock();
    FakePcm& s = Stream();
    const int64_t played = s.PlayedLocked();
    if (s.state_ == State::kStopped) {
      ++s.refused_writes_;
      return -EBADFD;
    }
    if (s.state_ == State::kRanDry) return -EPIPE;
    const int64_t room = s.buffer_frames_ - (int64_t(s.frames_.size()) - played);
    // Takes only what fits: with 2880 frames of buffer and 2400 unplayed, a write of 720 returns
    // 480, and a full buffer gives 0.
    const int64_t n = std::min<int64_t>(int64_t(size), room);
    const auto* frames = static_cast<const int16_t*>(buffer);
    s.frames_.insert(s.frames_.end(), frames, frames + n);
    if (s.state_ == State::kPrepared && n > 0) {  // the start threshold is one frame
      s.state_ = State::kRunning;
      s.running_since_ = std::chrono::steady_clock::now();
    }
    return n;
  }

  static int Drop(snd_pcm_t*) {
    auto lock = Lock();
    FakePcm& s = Stream();
    const int64_t played = s.PlayedLocked();
    if (s.state_ == State::kStopped) return -EBADFD;
    // Counted before played_ moves to the end, or the unplayed range would be empty.
    s.sound_dropped_ += std::count_if(s.frames_.begin() + played, s.frames_.end(),
                                      [](int16_t f) { return f != 0; });
    s.played_ = int64_t(s.frames_.size());
    s.state_ = State::kStopped;
    ++s.drops_;
    return 0;
  }

  static int Prepare(snd_pcm_t*) {
    auto lock = Lock();
    Start(Stream());
    return 0;
  }

  static int Recover(snd_pcm_t*, int err, int) {
    auto lock = Lock();
    // Other errors go back unchanged and leave the state as it was.
    if (err != -EPIPE && err != -ESTRPIPE) return err;
    Start(Stream());
    return 0;
  }

  static int Wait(snd_pcm_t*, int timeout_ms) {
    {
      // Counts the call, then lets go of the mutex so that other threads can use the stream during
      // the sleep.
      auto lock = Lock();
    }
    // Room comes as frames play: a period's worth at most, as a device's interrupt would.
    std::this_thread::sleep_for(
        std::min(std::chrono::milliseconds(timeout_ms),
                 std::chrono::milliseconds(kPeriodFrames * 1000 / kRate)));
    return 1;
  }
};

FakePcm::FakePcm(Pace pace, int64_t buffer_frames) : pace_(pace), buffer_frames_(buffer_frames) {
  open_stream = this;
  using A = Access;
  library_.lib_error_set_handler = [](snd_lib_error_handler_t) { return 0; };
  library_.pcm_open = [](snd_pcm_t** pcm, const char*, snd_pcm_stream_t, int) {
    *pcm = Handle();
    return 0;
  };
  library_.pcm_close = [](snd_pcm_t*) { return 0; };
  // Accepts only mono at 48000, which lets Write treat each int16_t as one frame.
  library_.pcm_set_params = [](snd_pcm_t*, snd_pcm_format_t, snd_pcm_access_t, unsigned channels,
                               unsigned rate, int, unsigned) {
    return channels == 1 && rate == unsigned(kRate) ? 0 : -EINVAL;
  };
  library_.pcm_get_params = [](snd_pcm_t*, snd_pcm_uframes_t* buffer, snd_pcm_uframes_t* period) {
    *buffer = snd_pcm_uframes_t(Access::Stream().buffer_frames_);
    *period = kPeriodFrames;
    return 0;
  };
  library_.pcm_sw_params_sizeof = [] { return std::size_t(64); };
  library_.pcm_sw_params_current = [](snd_pcm_t*, snd_pcm_sw_params_t*) { return 0; };
  library_.pcm_sw_params_set_start_threshold = [](snd_pcm_t*, snd_pcm_sw_params_t*,
                                                  snd_pcm_uframes_t) { return 0; };
  library_.pcm_sw_params = [](snd_pcm_t*, snd_pcm_sw_params_t*) { return 0; };
  library_.pcm_writei = A::Write;
  library_.pcm_wait = A::Wait;
  library_.pcm_recover = A::Recover;
  library_.pcm_avail = A::Avail;
  library_.pcm_delay = A::Delay;
  library_.pcm_drop = A::Drop;
  library_.pcm_prepare = A::Prepare;
}

FakePcm::~FakePcm() { open_stream = nullptr; }

// The caller must hold mutex_.
int64_t FakePcm::PlayedLocked() {
  if (state_ != State::kRunning) return played_;
  if (pace_ == Pace::kAtOnce) return played_ = int64_t(frames_.size());  // and never runs dry
  const auto elapsed = std::chrono::steady_clock::now() - running_since_;
  // played_ stays at its value from the start while the clock runs; storing the result here would
  // count the elapsed time twice. After 10 ms this adds 10000 * 48000 / 1000000 = 480 frames.
  const int64_t by_clock =
      played_ + std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * kRate /
                    1000000;
  // Reaching the end counts as dry: 720 frames written at the start and nothing since run out at
  // 15 ms.
  if (by_clock < int64_t(frames_.size())) return by_clock;
  played_ = int64_t(frames_.size());
  state_ = State::kRanDry;
  return played_;
}

int64_t FakePcm::calls() { return Locked(calls_); }
int64_t FakePcm::drops() { return Locked(drops_); }
int64_t FakePcm::written() {
  std::lock_guard lock(mutex_);
  return int64_t(frames_.size());
}
int64_t FakePcm::sound_dropped() { return Locked(sound_dropped_); }
int64_t FakePcm::refused_writes() { return Locked(refused_writes_); }

bool FakePcm::AwaitWrittenPastOrStopped(int64_t frames, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Looks at the state as it is when tested, whereas AwaitDrops goes by a running total and so
  // also counts stops made before the wait.
  return changed_.wait_for(lock, timeout, [&] {
    return int64_t(frames_.size()) > frames || state_ == State::kStopped;
  });
}

bool FakePcm::AwaitDrops(int64_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return drops_ >= count; });
}

std::vector<int16_t> FakePcm::FramesSinceStart() {
  std::lock_guard lock(mutex_);
  // A stop leaves start_index_ alone, so the frames of a stopped run can be read until the next
  // prepare or recovery.
  return std::vector<int16_t>(frames_.begin() + start_index_, frames_.end());
}

}  // namespace korvane::testing
