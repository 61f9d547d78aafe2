/*
 * Draws a framed box over the table, waits for a key or a click, and puts the covered screen back.
 * AskGiveUp and ShowNotice both go through OpenBox, WaitShown and CloseBox in that order.
 * AskGiveUp repeats only the wait, with the box still open, until the answer is yes or no.
 */
#include "games/assist/assist_box.h"

#include <string>

#include "input/mouse.h"
#include "screen/attr.h"
#include "screen/direct_write.h"
#include "screen/draw_box.h"
#include "screen/window_stack.h"

namespace korvane::games::assist {
namespace {

using input::InputContext;

// Rows 10..14 and columns 19..58: interior, frame and shadow together. OpenBox and CloseBox must
// name the same rectangle, or part of the box would stay on the table.
constexpr int kSavedTop = kBoxTop - 1, kSavedBottom = kBoxBottom + 2;
constexpr int kSavedLeft = kBoxLeft - 3, kSavedRight = kBoxRight + 1;

// The games keep the mouse cursor hidden between their key reads, and so do the boxes: it
// shows only while a box waits (WaitShown).
void OpenBox(InputContext& ctx, std::string_view text) {
  screen::OpenWindow(ctx, kSavedTop, kSavedLeft, kSavedBottom, kSavedRight, 0);
  screen::DrawBox(ctx, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, "", 4, 2, 15, 1, 0);
  const int width = kBoxRight - kBoxLeft + 1;
  // Centred: the 18 characters of kGiveUpQuestion in 36 columns leave 18, half of them in front,
  // so column 22 + 9 = 31.
  const int col = kBoxLeft + (width - int(text.size())) / 2;
  screen::WriteText(ctx, std::string(text), kBoxTop, col, screen::kScoreTextAttr, 0);
}

void CloseBox(InputContext& ctx) {
  screen::CloseWindow(ctx, kSavedTop, kSavedLeft, kSavedBottom, kSavedRight, 0);
}

// The next key (or "" when a click came first, `click` then set), the cursor shown meanwhile.
std::string WaitShown(InputContext& ctx, input::Click& click, bool& clicked) {
  if (ctx.mouse_on) input::MouseShow(ctx);
  std::string key;
  clicked = false;
  while (key.empty() && !clicked) {
    // The keyboard is asked first, so a click is taken only when no key is waiting.
    key = ctx.pc.InKey();
    if (key.empty()) clicked = input::TakeClick(ctx, click);
  }
  if (ctx.mouse_on) input::MouseHide(ctx);
  return key;
}

// The end column is exclusive: kYesText has 11 characters from column 27, so 27..37 count.
bool OnText(const input::Click& click, int col, std::string_view text) {
  return click.row == kYesRow && click.column >= col && click.column < col + int(text.size());
}

}  // namespace

bool AskGiveUp(InputContext& ctx) {
  OpenBox(ctx, kGiveUpQuestion);
  screen::WriteText(ctx, std::string(kYesText), kYesRow, kYesCol, screen::kScoreTextAttr, 0);
  screen::WriteText(ctx, std::string(kNoText), kYesRow, kNoCol, screen::kScoreTextAttr, 0);
  for (;;) {
    input::Click click;
    bool clicked = false;
    const std::string key = WaitShown(ctx, click, clicked);
    const bool yes = key == "Y" || key == "y" || key == "\r" ||
                     (clicked && OnText(click, kYesCol, kYesText));
    const bool no = key == "N" || key == "n" || key == "\x1b" ||
                    (clicked && OnText(click, kNoCol, kNoText));
    if (yes || no) {
      CloseBox(ctx);
      return yes;
    }
  }
}

void ShowNotice(InputContext& ctx, std::string_view text) {
  OpenBox(ctx, text);
  input::Click click;
  bool clicked = false;
  WaitShown(ctx, click, clicked);
  CloseBox(ctx);
}

}  // namespace korvane::games::assist
