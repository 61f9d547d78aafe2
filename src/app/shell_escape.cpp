#include "app/shell_escape.h"

namespace korvane::app {

void ShellToDos(Context& ctx) {
  auto& bios = ctx.pc.bios;
  bios.PageCopy(0, 2);
  bios.ClearScreen();
  // A Unix shell is left with "exit".
  bios.Print("Type 'exit' to return to Korvane", true);
  ctx.pc.RunShell();
  bios.PageCopy(2, 0);
}

}  // namespace korvane::app
