#include "scores/input_field.h"

#include <algorithm>

#include "input/mouse.h"
#include "input/wait_input.h"
#include "pc/keyboard.h"
#include "scores/high_score_file.h"
#include "screen/attr.h"
#include "screen/direct_write.h"

namespace korvane::scores {
namespace {

constexpr char kEsc = 27, kEnter = 13, kBackspace = 8;

void HideTextCursor(input::InputContext& ctx) { ctx.pc.bios.SetCursorVisible(false); }

}  // namespace

void InputField(input::InputContext& ctx, int row, int column, std::string& text, int width,
                int& f10_flag, std::string& outcome) {
  width = std::max(width, 0);
  if (int(text.size()) > width) text.resize(std::size_t(width));
  for (;;) {
    std::string shown = text;
    shown.resize(std::size_t(width), ' ');
    screen::WriteText(ctx, shown, row, column, screen::kNameFieldAttr, 0);
    ctx.pc.bios.Locate(row, column + int(text.size()));
    ctx.pc.bios.SetCursorVisible(true);
    ctx.pc.bios.SetCursorShape(4, 4);

    std::string key;
    for (;;) {
      key = ctx.pc.InKey();
      int left = 0, right = 0;
      input::MouseButtons(ctx, left, right);
      if (left || right) {
        // A click ends the entry once the button is let go; a key of the same poll is dropped.
        input::WaitForButtonsUp(ctx, left, right);
        HideTextCursor(ctx);
        return;
      }
      if (!key.empty()) break;
    }

    if (key.size() == 1 && key[0] == kEsc) {
      outcome = "Exit";
      HideTextCursor(ctx);
      return;
    }
    if (key.size() == 1 && key[0] == kEnter) {
      HideTextCursor(ctx);
      return;
    }
    if (key.size() == 1 && key[0] == kBackspace) {
      if (!text.empty()) text.pop_back();
      continue;
    }
    if (key.size() >= 2) {  // an extended key: character 0 and the scan code
      if (key[1] == platform::scan::kF10 && f10_flag == 1) {
        f10_flag = 10;
        HideTextCursor(ctx);
        return;
      }
      continue;
    }
    // Every other character is taken as typed, except those a high-score line cannot hold.
    if (int(text.size()) < width && IsFieldByte(static_cast<unsigned char>(key[0]))) text += key[0];
  }
}

}  // namespace korvane::scores
