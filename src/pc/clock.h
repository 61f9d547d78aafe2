// The PC's clock (time of day, date, pauses) and its uniform pseudo-random generator.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace korvane::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since midnight, with fraction.
  virtual double SecondsSinceMidnight() = 0;
  // Today's date as mm-dd-yyyy.
  virtual std::string DateText() = 0;
  // Monotonic milliseconds, for pacing and timeouts.
  virtual int64_t MonotonicMs() = 0;
  // The same in microseconds, for pacing that must not drift by a millisecond a note.
  virtual int64_t MonotonicMicroseconds() { return MonotonicMs() * 1000; }
  // Waits for the given time (the host's input is not read meanwhile).
  virtual void SleepMicroseconds(int64_t microseconds) = 0;
};

class SystemClock final : public Clock {
 public:
  double SecondsSinceMidnight() override;
  std::string DateText() override;
  int64_t MonotonicMs() override;
  int64_t MonotonicMicroseconds() override;
  void SleepMicroseconds(int64_t microseconds) override;
};

// A clock for tests: time moves only when slept on or advanced.
class VirtualClock final : public Clock {
 public:
  double SecondsSinceMidnight() override { return seconds_; }
  std::string DateText() override { return date_; }
  int64_t MonotonicMs() override { return micros_ / 1000; }
  int64_t MonotonicMicroseconds() override { return micros_; }
  void SleepMicroseconds(int64_t microseconds) override;

  void Advance(int64_t microseconds) { SleepMicroseconds(microseconds); }
  void SetDate(std::string date) { date_ = std::move(date); }
  void SetTimeOfDay(double seconds) { seconds_ = seconds; }
  int64_t slept_microseconds() const { return slept_; }

 private:
  double seconds_ = 12 * 3600.0;
  std::string date_ = "01-02-2026";
  int64_t micros_ = 0;
  int64_t slept_ = 0;
};

// Uniform generator over [0, 1). Every reseed mixes in a counter, so reseeding from a clock
// that has not moved never replays a sequence. With a fixed seed (KORVANE_SEED) the clock is
// ignored and the n-th reseed of a run is the same in every run.
class Generator {
 public:
  explicit Generator(std::optional<uint64_t> fixed_seed = std::nullopt);
  void Randomize(double seconds_since_midnight);
  double Rnd();
  bool fixed() const { return fixed_seed_.has_value(); }

 private:
  std::optional<uint64_t> fixed_seed_;
  uint64_t reseeds_ = 0;
  uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace korvane::platform
