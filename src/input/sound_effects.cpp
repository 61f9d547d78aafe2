/*
 * Hands an effect's text to the tone player while sound_on is nonzero.
 */
#include "input/sound_effects.h"

namespace korvane::input {

void PlaySound(InputContext& ctx, std::string_view effect) {
  if (ctx.sound_on) ctx.pc.PlayMusic(effect);
}

}  // namespace korvane::input
