// The pitches (Hz) a recording sink hears for the games' sound effects, named as the effects
// are: written out here, not worked out by the code under test, so that a wrong note shows.
#pragma once

namespace korvane::testing {

inline constexpr int kKeyHz = 1760;     // "L64A", a key taken
inline constexpr int kMoveHz = 1568;    // "L64G", a destination key; the first note of a deal
inline constexpr int kRefusedHz = 392;  // "L64<<G>>", a move that does not fit
inline constexpr int kLowBHz = 494;     // "<<L64B>>"
inline constexpr int kLowGHz = 392;     // "<<L64G>>"
inline constexpr int kLowAHz = 440;     // "<<L64A>>"

// One letter each for the tables of tones the games' tests write out.
inline constexpr int K = kKeyHz, M = kMoveHz, R = kRefusedHz;

}  // namespace korvane::testing
