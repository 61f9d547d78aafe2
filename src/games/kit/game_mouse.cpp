/*
 * Ties a mouse handler to an object's lifetime and wraps the key reading that goes with it.
 */
#include "games/kit/game_mouse.h"

#include <utility>

#include "input/game_key.h"
#include "input/mouse.h"
#include "input/sound_effects.h"

namespace korvane::games::kit {

GameMouseBinding::GameMouseBinding(input::InputContext& ctx, int game,
                                   input::GameMouseHandler handler)
    : ctx_(ctx), game_(game) {
  input::RegisterGameMouse(ctx_, game_, std::move(handler));
}

// Registering an empty handler drops the old one, which may hold references to the ending game's
// state and must not be called after it.
GameMouseBinding::~GameMouseBinding() { input::RegisterGameMouse(ctx_, game_, {}); }

void HideMouseIfOn(input::InputContext& ctx) {
  if (ctx.mouse_on) input::MouseHide(ctx);
}

std::string TakeGameKey(input::InputContext& ctx, int game, std::string_view tone) {
  std::string key;
  input::GetGameKey(ctx, game, key);
  HideMouseIfOn(ctx);
  input::PlaySound(ctx, tone);
  return key;
}

}  // namespace korvane::games::kit
