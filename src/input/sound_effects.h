// The games' sound effects: short texts for the tone player, played only while sound is on.
#pragma once
#include <string_view>

#include "input/input_context.h"

namespace korvane::input {

namespace sound {
inline constexpr std::string_view kKey = "L64A";          // a key taken
inline constexpr std::string_view kMove = "L64G";         // a destination key
inline constexpr std::string_view kDeal = "L64GL64D";     // one card dealt
inline constexpr std::string_view kRefused = "L64<<G>>";  // a move that does not fit
inline constexpr std::string_view kLowB = "<<L64B>>";
inline constexpr std::string_view kLowG = "<<L64G>>";
inline constexpr std::string_view kLowA = "<<L64A>>";
}  // namespace sound

// With sound off nothing is played and no time passes.
void PlaySound(InputContext& ctx, std::string_view effect);

}  // namespace korvane::input
