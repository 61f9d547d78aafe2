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

constexpr int kSavedTop = kBoxTop - 1, kSavedBottom = kBoxBottom + 2;
constexpr int kSavedLeft = kBoxLeft - 3, kSavedRight = kBoxRight + 1;

// Opens the box with `text` centred on its first line; the mouse cursor is hidden meanwhile.
void OpenBox(InputContext& ctx, std::string_view text) {
  if (ctx.mouse_on) input::MouseHide(ctx);
  screen::OpenWindow(ctx, kSavedTop, kSavedLeft, kSavedBottom, kSavedRight, 0);
  screen::DrawBox(ctx, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, "", 4, 2, 15, 1, 0);
  const int width = kBoxRight - kBoxLeft + 1;
  const int col = kBoxLeft + (width - int(text.size())) / 2;
  screen::WriteText(ctx, std::string(text), kBoxTop, col, screen::kScoreTextAttr, 0);
  if (ctx.mouse_on) input::MouseShow(ctx);
}

void CloseBox(InputContext& ctx) {
  if (ctx.mouse_on) input::MouseHide(ctx);
  screen::CloseWindow(ctx, kSavedTop, kSavedLeft, kSavedBottom, kSavedRight, 0);
  if (ctx.mouse_on) input::MouseShow(ctx);
}

bool OnText(const input::Click& click, int col, std::string_view text) {
  return click.row == kYesRow && click.column >= col && click.column < col + int(text.size());
}

}  // namespace

bool AskGiveUp(InputContext& ctx) {
  OpenBox(ctx, kGiveUpQuestion);
  screen::WriteText(ctx, std::string(kYesText), kYesRow, kYesCol, screen::kScoreTextAttr, 0);
  screen::WriteText(ctx, std::string(kNoText), kYesRow, kNoCol, screen::kScoreTextAttr, 0);
  for (;;) {
    const std::string key = ctx.pc.InKey();
    if (key == "Y" || key == "y" || key == "\r") break;
    if (key == "N" || key == "n" || key == "\x1b") {
      CloseBox(ctx);
      return false;
    }
    input::Click click;
    if (key.empty() && input::TakeClick(ctx, click)) {
      if (OnText(click, kYesCol, kYesText)) break;
      if (OnText(click, kNoCol, kNoText)) {
        CloseBox(ctx);
        return false;
      }
    }
  }
  CloseBox(ctx);
  return true;
}

void ShowNotice(InputContext& ctx, std::string_view text) {
  OpenBox(ctx, text);
  for (;;) {
    if (!ctx.pc.InKey().empty()) break;
    input::Click click;
    if (input::TakeClick(ctx, click)) break;
  }
  CloseBox(ctx);
}

}  // namespace korvane::games::assist
