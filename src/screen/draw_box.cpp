/*
 * Builds a box as three ready-made lines and writes them row by row into video memory. DrawBox
 * either draws it once or moves the four edges outward from the centre, rebuilding and redrawing
 * the whole frame at each step. With corners in order, each frame covers the one before it, shadow
 * included, so nothing is erased in between.
 */
#include "screen/draw_box.h"

#include <algorithm>
#include <string>

#include "screen/attr.h"
#include "screen/direct_write.h"

namespace korvane::screen {
namespace {

struct FrameChars {
  uint8_t top_left, top, top_right, side, bottom_left, bottom, bottom_right;
};

// The codes are line-drawing characters of code page 437, in the field order of FrameChars.
FrameChars CharsFor(int style) {
  switch (style) {
    case 0:
      return {' ', ' ', ' ', ' ', ' ', ' ', ' '};
    case 1:
      return {218, 196, 191, 179, 192, 196, 217};
    case 2:
      return {201, 205, 187, 186, 200, 205, 188};
    case 3:
      return {214, 196, 183, 186, 211, 196, 189};
    default:
      return {213, 205, 184, 179, 212, 205, 190};
  }
}

// The three lines a frame is made of, w + 2 cells each.
struct BoxLines {
  std::string top, middle, bottom;
};

BoxLines MakeLines(int width, std::string_view title, int style) {
  width = std::clamp(width, 0, platform::kColumns);  // bounded even for reversed corners
  const FrameChars c = CharsFor(style);
  BoxLines lines;
  lines.top =
      std::string(1, char(c.top_left)) + std::string(width, char(c.top)) + char(c.top_right);
  lines.middle = std::string(1, char(c.side)) + std::string(width, ' ') + char(c.side);
  lines.bottom = std::string(1, char(c.bottom_left)) + std::string(width, char(c.bottom)) +
                 char(c.bottom_right);
  const int length = int(title.size());
  // At least one border character must remain after the brackets: a width of 10 takes a title of
  // 7, and one of 8 is left out whole. In a growing box the title appears once there is room.
  if (length >= 1 && length + 2 < width)
    lines.top.replace(1, length + 2, "[" + std::string(title) + "]");
  return lines;
}

void DrawFrame(ScreenContext& ctx, const BoxLines& lines, int l, int t, int b, bool shadow,
               uint8_t box_attr, uint8_t shadow_attr, int page) {
  WriteTextSynced(ctx, lines.top, t - 1, l - 1, box_attr, page);
  for (int row = t; row <= b; ++row) {
    if (shadow) WriteTextSynced(ctx, "  ", row, l - 3, shadow_attr, page);
    WriteTextSynced(ctx, lines.middle, row, l - 1, box_attr, page);
  }
  if (shadow) WriteTextSynced(ctx, "  ", b + 1, l - 3, shadow_attr, page);
  WriteTextSynced(ctx, lines.bottom, b + 1, l - 1, box_attr, page);
  // The bottom shadow is as long as the frame but starts two columns further left, so it ends two
  // columns short of the frame's right edge.
  if (shadow)
    WriteTextSynced(ctx, std::string(lines.bottom.size(), ' '), b + 2, l - 3, shadow_attr, page);
}

// One step towards a bound, at most `step` cells, never past it.
int StepTowards(int value, int bound, int step) {
  if (value > bound) return value - step < bound ? bound : value - step;
  if (value < bound) return value + step > bound ? bound : value + step;
  return value;
}

}  // namespace

void DrawBox(ScreenContext& ctx, int left, int top, int right, int bottom, std::string_view title,
             int style, int mode, int fg, int bg, int page) {
  // Arguments count as bytes: 256 becomes 0 and -1 becomes 255.
  left &= 0xFF, top &= 0xFF, right &= 0xFF, bottom &= 0xFF;
  style &= 0xFF, mode &= 0xFF, fg &= 0xFF, bg &= 0xFF, page &= 0xFF;
  const uint8_t box_attr = MakeAttr(fg, bg);
  // The background bits are 0, so the blanks of the shadow show black.
  const uint8_t shadow_attr = uint8_t(fg & 15);
  const bool shadow = mode >= 2;

  if ((mode & 1) == 0) {
    DrawFrame(ctx, MakeLines(right - left + 1, title, style), left, top, bottom, shadow, box_attr,
              shadow_attr, page);
    return;
  }
  // Grow out of the centre; the collapsed start is never drawn and columns grow three times
  // as fast as rows.
  const int dx = (right - left) / 2, dy = (bottom - top) / 2;
  // Columns 10 to 20 start with both edges at 15; columns 10 to 21 start at 15 and 16.
  int l = left + dx, r = right - dx, t = top + dy, b = bottom - dy;
  // The test comes last, so a box of one cell is still drawn once. StepTowards stops exactly on
  // its bound, which the loop needs to end: from 15 the left edge goes to 12, then 10.
  do {
    l = StepTowards(l, left, 3);
    r = StepTowards(r, right, 3);
    t = StepTowards(t, top, 1);
    b = StepTowards(b, bottom, 1);
    DrawFrame(ctx, MakeLines(r - l + 1, title, style), l, t, b, shadow, box_attr, shadow_attr,
              page);
    ctx.pc.Present();  // every frame is seen, however fast the adapter
  } while (l != left || r != right || t != top || b != bottom);
}

}  // namespace korvane::screen
