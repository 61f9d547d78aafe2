#include "app/exit_program.h"

#include "input/mouse.h"

namespace korvane::app {

void ExitProgram(Context& ctx) {
  if (ctx.mouse_on) input::MouseHide(ctx);
  auto& bios = ctx.pc.bios;
  bios.SetPages(0, 0);
  bios.Color(1, 0);
  bios.ClearScreen();
  bios.Print("", true);
  bios.Print(kFarewell, true);
  bios.SetCursorVisible(true);  // the shell prompt follows the farewell
  ctx.pc.EndProgram(0);
}

}  // namespace korvane::app
