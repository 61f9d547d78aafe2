#include "input/game_key.h"

#include "input/mouse.h"
#include "dos/ascii_case.h"

namespace korvane::input {

void RegisterGameMouse(InputContext& ctx, int game, GameMouseHandler handler) {
  if (IsGameNumber(game)) ctx.game_mouse[game] = std::move(handler);
}

std::string KeyToUpper(std::string key) { return platform::AsciiUpper(std::move(key)); }

void GetGameKey(InputContext& ctx, int game, std::string& key) {
  if (ctx.mouse_on) MouseShow(ctx);
  // Only a key waiting already skips the loop; one that comes during a wait is served there.
  key = ctx.pc.InKeyNow();
  while (key.empty()) {
    key = ctx.pc.InKey();
    if (IsGameNumber(game) && ctx.game_mouse[game]) ctx.game_mouse[game](key);
    if (KeyToUpper(key) == "I") {
      if (ctx.show_help) ctx.show_help(game);
      key.clear();
    }
    if (key == "@") {
      if (ctx.shell_to_dos) ctx.shell_to_dos();
      key.clear();
    }
  }
  key = KeyToUpper(key);
}

}  // namespace korvane::input
