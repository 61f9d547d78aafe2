#include "games/kit/game_mouse.h"

#include <utility>

#include "input/mouse.h"

namespace korvane::games::kit {

GameMouseBinding::GameMouseBinding(input::InputContext& ctx, int game,
                                   input::GameMouseHandler handler)
    : ctx_(ctx), game_(game) {
  input::RegisterGameMouse(ctx_, game_, std::move(handler));
}

GameMouseBinding::~GameMouseBinding() { input::RegisterGameMouse(ctx_, game_, {}); }

void HideMouseIfOn(input::InputContext& ctx) {
  if (ctx.mouse_on) input::MouseHide(ctx);
}

}  // namespace korvane::games::kit
