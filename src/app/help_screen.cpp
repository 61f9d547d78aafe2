/*
 * Copies page 0 to page 1, puts the help image on page 0, waits, and copies page 1 back, so
 * whatever page 1 held before is lost.
 */
#include "app/help_screen.h"

#include <string>

#include "app/assist_help.h"
#include "app/data_files.h"
#include "games/catalog/game_catalog.h"
#include "input/mouse.h"
#include "input/wait_input.h"

namespace korvane::app {

void ShowHelp(Context& ctx, int game, bool assist_keys) {
  if (ctx.mouse_on) input::MouseHide(ctx);
  ctx.pc.bios.PageCopy(0, 1);
  // For any other number nothing is loaded, but the wait below still takes a key or a click.
  if (input::IsGameNumber(game)) {
    const std::string& name = games::GameOf(game).help_file;
    LoadScreenImage(ctx, name, name.substr(0, 5));
    if (assist_keys) DrawAssistHelp(ctx);
  }
  if (ctx.mouse_on) input::MouseShow(ctx);
  input::WaitForKeyOrButton(ctx);  // the key is used up, a click taken when let go
  if (ctx.mouse_on) input::MouseHide(ctx);
  ctx.pc.bios.PageCopy(1, 0);
  if (ctx.mouse_on) input::MouseShow(ctx);
}

}  // namespace korvane::app
