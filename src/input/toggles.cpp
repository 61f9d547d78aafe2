/*
 * Applies a mouse mode and a sound setting to the shared context, then draws both labels from the
 * resulting state. An unlisted mouse mode leaves mouse_on alone, so it just redraws.
 */
#include "input/toggles.h"

#include "input/mouse.h"
#include "screen/attr.h"
#include "screen/direct_write.h"

namespace korvane::input {

void ShowToggles(InputContext& ctx, int mouse_mode, int sound) {
  if (mouse_mode == -1) {
    int present = 0;
    MouseInit(ctx, present);
    // A driver that is present is reported as -1, but the label test below compares with 1.
    ctx.mouse_on = present ? 1 : 0;
  } else if (mouse_mode == 0) {
    ctx.mouse_on = 0;
    MouseHide(ctx);
  } else if (mouse_mode == 1) {
    ctx.mouse_on = 1;
    MouseShow(ctx);
  }
  ctx.sound_on = sound;
  // The pointer stays hidden while the labels are written and comes back afterwards.
  if (ctx.mouse_on) MouseHide(ctx);
  const int mouse_attr = ctx.mono == 1 ? screen::kMonoToggleAttr : screen::kMouseToggleAttr;
  const int sound_attr = ctx.mono == 1 ? screen::kMonoToggleAttr : screen::kSoundToggleAttr;
  screen::WriteText(ctx, ctx.mouse_on == 1 ? "Mouse: On  - F1" : "Mouse: Off - F1", 14, 2,
                    mouse_attr, 0);
  screen::WriteText(ctx, ctx.sound_on == 1 ? "Sound: On  - F2" : "Sound: Off - F2", 16, 2,
                    sound_attr, 0);
  if (ctx.mouse_on) MouseShow(ctx);
}

}  // namespace korvane::input
