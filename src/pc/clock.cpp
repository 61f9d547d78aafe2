/*
 * Supplies the time and the random numbers. SystemClock takes the time of day and date from the
 * wall clock but paces with the steady clock, which does not jump when the system time is set.
 * VirtualClock moves its counters only on request, and Generator steps a 64-bit state through
 * SplitMix.
 */
#include "pc/clock.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

namespace korvane::platform {

double SystemClock::SecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

std::string SystemClock::DateText() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

int64_t SystemClock::MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::MonotonicMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::SleepMicroseconds(int64_t microseconds) {
  if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void VirtualClock::SleepMicroseconds(int64_t microseconds) {
  if (microseconds <= 0) return;
  micros_ += microseconds;
  slept_ += microseconds;
  seconds_ += microseconds / 1e6;
  // Time of day wraps at midnight: 86399.5 plus one second becomes 0.5. One subtraction is enough
  // for a step of up to a day.
  if (seconds_ >= 86400.0) seconds_ -= 86400.0;
}

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

Generator::Generator(std::optional<uint64_t> fixed_seed) : fixed_seed_(fixed_seed) {
  // Without a fixed seed this start is the same in every run until Randomize is given a real time.
  Randomize(0.0);
}

void Generator::Randomize(double seconds_since_midnight) {
  ++reseeds_;
  uint64_t source;
  if (fixed_seed_) {
    source = *fixed_seed_;
  } else {
    // The bit pattern of the double is the seed, so fractions of a second count too.
    std::memcpy(&source, &seconds_since_midnight, sizeof source);
  }
  // The multiplier is odd, so different reseed counts give different products and an unchanged
  // source still yields a new mix.
  uint64_t mix = source ^ (reseeds_ * 0xd1b54a32d192ed03ULL);
  state_ = SplitMix(mix);
}

// The shift by 11 keeps the top 53 bits, which a double holds exactly; the largest result is 1 -
// 2^-53.
double Generator::Rnd() {
  // 53 random bits: the result is always below 1.
  return double(SplitMix(state_) >> 11) * 0x1.0p-53;
}

}  // namespace korvane::platform
