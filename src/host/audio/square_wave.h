// The samples every sink plays or records: a square wave with each note starting at phase 0.
#pragma once
#include <cstdint>
#include <vector>

namespace korvane::platform {

inline constexpr int kSampleRate = 48000;
inline constexpr int16_t kSquareAmplitude = 4000;  // about -18 dB: the wave is harsh at full scale

int64_t FramesFor(int64_t microseconds, int rate);
// Sample k is +amplitude in the even half periods and -amplitude in the odd ones, counted
// exactly from k x 2 x hz / rate, so the frequency holds over the note without drift.
void AppendSquareWave(std::vector<int16_t>& out, int hz, int64_t frames, int rate,
                      int16_t amplitude = kSquareAmplitude);
void AppendSilence(std::vector<int16_t>& out, int64_t frames);

}  // namespace korvane::platform
