/*
 * Copies screen rectangles to and from a flat buffer of words. Saving and restoring share SpanOf
 * and the same row order, and the buffer holds no size, so a restore needs the corners of its save
 * to put each cell back in place.
 */
#include "screen/rect.h"

#include <cstddef>

namespace korvane::screen {
namespace {

// Rectangles address the page with a fixed row of 80 cells (160 bytes).
constexpr int kRowCells = 80;

struct Span {
  int rows = 0, columns = 0, first_cell = 0;
  bool empty() const { return rows <= 0 || columns <= 0; }
};

// Rows 5 to 7 make 3, and rows 5 to 4 make 0, so nothing is copied. Row 2, column 3 is cell 82.
Span SpanOf(int top, int left, int bottom, int right) {
  // The counts are byte quantities.
  return Span{(bottom - top + 1) & 0xFF, (right - left + 1) & 0xFF,
              kRowCells * (top - 1) + (left - 1)};
}

bool Paced(ScreenContext& ctx, int no_wait) { return no_wait == 0 && !ctx.pc.video.mono_adapter(); }

}  // namespace

void SaveRect(ScreenContext& ctx, RectBuffer& buffer, int top, int left, int bottom, int right,
              int page, int no_wait) {
  const Span s = SpanOf(top, left, bottom, right);
  if (s.empty()) return;
  const bool pace = Paced(ctx, no_wait);
  const std::size_t cells = std::size_t(s.rows) * std::size_t(s.columns);
  // The buffer only grows; a larger one keeps its old words after the new ones.
  if (buffer.size() < cells) buffer.resize(cells);
  std::size_t out = 0;
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.columns; ++c) {
      if (pace) ctx.pc.RetraceCell();
      const platform::Cell cell = ctx.pc.video.GetCellAt(page, s.first_cell + r * kRowCells + c);
      // 'A' with attribute 0x1E is stored as 0x1E41.
      buffer[out++] = uint16_t(cell.ch | (cell.attr << 8));
    }
  }
}

void RestoreRect(ScreenContext& ctx, const RectBuffer& buffer, int top, int left, int bottom,
                 int right, int page, int no_wait) {
  const Span s = SpanOf(top, left, bottom, right);
  if (s.empty()) return;
  const bool pace = Paced(ctx, no_wait);
  std::size_t in = 0;
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.columns; ++c) {
      // The remaining cells of the screen stay as they are.
      if (in >= buffer.size()) return;  // a buffer saved for a smaller rectangle
      if (pace) ctx.pc.RetraceCell();
      const uint16_t word = buffer[in++];
      ctx.pc.video.SetCellAt(page, s.first_cell + r * kRowCells + c,
                             platform::Cell{uint8_t(word & 0xFF), uint8_t(word >> 8)});
    }
  }
}

}  // namespace korvane::screen
