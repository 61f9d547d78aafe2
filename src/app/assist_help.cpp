#include "app/assist_help.h"

#include <string>

#include "screen/attr.h"
#include "screen/draw_box.h"
#include "screen/direct_write.h"

namespace korvane::app {

void DrawAssistHelp(Context& ctx) {
  // Black on cyan like the help screen's closing prompt; reversed on a monochrome display.
  const int fg = 0, bg = ctx.mono == 1 ? 7 : 3;
  screen::DrawBox(ctx, kAssistHelpLeft, kAssistHelpTop, kAssistHelpRight, kAssistHelpBottom,
                  kAssistHelpTitle, 1, 0, fg, bg, 0);
  const int attr = screen::MakeAttr(fg, bg);
  for (std::size_t i = 0; i < kAssistHelpLines.size(); ++i)
    screen::WriteText(ctx, std::string(kAssistHelpLines[i]), kAssistHelpTop + int(i),
                      kAssistHelpLeft + 1, attr, 0);
}

}  // namespace korvane::app
