// The terminal session's time: its timers (the blink, the gap after an Esc, the grace given
// to a resize) run on the steady clock, never on the time of day.
#pragma once
#include <chrono>
#include <cstdint>

namespace korvane::platform::host {

inline int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace korvane::platform::host
