#include "app/missing_file.h"

#include "input/mouse.h"
#include "screen/direct_write.h"

namespace korvane::app {
namespace {
constexpr int kExitMissingFile = 1;

[[noreturn]] void ShowErrorAndEnd(Context& ctx, const std::string& line3,
                                  const std::string& line4) {
  if (ctx.mouse_on) input::MouseHide(ctx);
  ctx.pc.bios.ClearScreen();
  screen::WriteText(ctx, "Korvane error:", 1, 1, 0x0C, 0);
  screen::WriteText(ctx, line3, 3, 1, 0x0B, 0);
  screen::WriteText(ctx, line4, 4, 1, 0x0B, 0);
  ctx.pc.bios.Locate(6, 1);
  ctx.pc.bios.SetCursorVisible(true);  // the shell prompt comes back here
  ctx.pc.EndProgram(kExitMissingFile);
}
}  // namespace

void MissingFileError(Context& ctx, const std::string& name) {
  ShowErrorAndEnd(ctx, "I could not find the file " + name + " in the current directory.",
                  "Please make sure that the file is present, then re-run Korvane.");
}

void UnloadableFileError(Context& ctx, const std::string& name, const std::string& reason) {
  ShowErrorAndEnd(ctx, "I could not load the file " + name + ": " + reason + ".",
                  "Please replace it with a good copy, then re-run Korvane.");
}

}  // namespace korvane::app
