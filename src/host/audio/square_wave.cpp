/*
 * Turns note lengths into frame counts and appends the samples to the caller's buffer.
 */
#include "host/audio/square_wave.h"

namespace korvane::platform {

int64_t FramesFor(int64_t microseconds, int rate) {
  // Half a million rounds to the nearest frame: at 48000, 10 us gives 0 frames and 11 us gives 1.
  return (microseconds * rate + 500000) / 1000000;
}

void AppendSquareWave(std::vector<int16_t>& out, int hz, int64_t frames, int rate,
                      int16_t amplitude) {
  out.reserve(out.size() + frames);
  for (int64_t k = 0; k < frames; ++k) {
    // At 1000 Hz and 48000, frames 0 to 23 give 0 and frame 24 gives 1.
    const int64_t half_period = k * 2 * hz / rate;
    out.push_back(half_period % 2 == 0 ? amplitude : int16_t(-amplitude));
  }
}

void AppendSilence(std::vector<int16_t>& out, int64_t frames) { out.insert(out.end(), frames, 0); }

}  // namespace korvane::platform
