// A stand-in for libasound's playback stream, in the AlsaLibrary's shape: it plays the frames
// written to it in real time at 48 kHz mono (or, as ALSA's null device, says it played them at
// once), keeps all of them, and goes through the stream's states as ALSA does (a stopped stream
// takes no frames until it is prepared; a stream that plays everything it holds runs dry).
// Only one is open at a time, since the library's functions are plain function pointers.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "host/audio/alsa_library.h"

namespace korvane::testing {

class FakePcm {
 public:
  static constexpr int64_t kBufferFrames = 2880;  // 60 ms, as the sink asks for
  static constexpr int64_t kPeriodFrames = 720;   // 15 ms

  enum class Pace { kRealTime, kAtOnce };
  explicit FakePcm(Pace pace = Pace::kRealTime, int64_t buffer_frames = kBufferFrames);
  ~FakePcm();
  FakePcm(const FakePcm&) = delete;
  FakePcm& operator=(const FakePcm&) = delete;

  // The functions to open the sink on; they act on this stream.
  const platform::AlsaLibrary& library() const { return library_; }

  // Every call into the stream so far, from any thread.
  int64_t calls();
  int64_t drops();
  int64_t written();
  // Waits until the stream has been stopped `count` times in all; false at the deadline.
  bool AwaitDrops(int64_t count, std::chrono::milliseconds timeout);
  // Waits until more than `frames` have been written in all, or the stream has been stopped.
  bool AwaitWrittenPastOrStopped(int64_t frames, std::chrono::milliseconds timeout);
  // The frames written since the latest start (prepare), and everything written.
  std::vector<int16_t> FramesSinceStart();
  // Sound (non-zero frames) that was written but not yet played when the stream was stopped:
  // a note cut short.
  int64_t sound_dropped();
  // Writes the stream refused (it was stopped and not prepared).
  int64_t refused_writes();

 private:
  enum class State { kPrepared, kRunning, kStopped, kRanDry };
  struct Access;
  friend struct Access;

  // Frames played by now; a running stream that has played all it holds runs dry.
  int64_t PlayedLocked();
  // A counter read under the lock (the feeder thread changes them).
  template <class T>
  T Locked(const T& value) {
    std::lock_guard lock(mutex_);
    return value;
  }

  const Pace pace_;
  const int64_t buffer_frames_;
  platform::AlsaLibrary library_{};
  std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::kPrepared;
  std::vector<int16_t> frames_;
  std::size_t start_index_ = 0;  // where in frames_ the latest start began
  int64_t played_ = 0;           // frames played when the stream last started or stopped
  std::chrono::steady_clock::time_point running_since_;
  int64_t calls_ = 0, drops_ = 0, sound_dropped_ = 0, refused_writes_ = 0;
};

}  // namespace korvane::testing
