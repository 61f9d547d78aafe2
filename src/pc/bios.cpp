/*
 * Keeps the state of a text-mode display (a cursor for each page, the current attribute, the
 * active and visual pages) and turns text calls into cell writes in VideoMemory. Printing,
 * clearing and scrolling work on the active page, which may differ from the one shown. Cursors are
 * stored 1-based, while SetCursorPosition and ScrollWindow take 0-based coordinates.
 */
#include "pc/bios.h"

#include <algorithm>

namespace korvane::platform {

void Bios::ClearScreen() {
  video_.FillPage(active_page_, Cell{' ', attr_});
  Locate(1, 1);
}

// Bit 4 of the foreground moves to bit 7 of the attribute: foreground 20 on background 1 gives
// 0x10 | 0x80 | 0x04 = 0x94.
void Bios::Color(int foreground, int background) {
  // Foreground 16..31 blinks; the background keeps its low three bits.
  attr_ = uint8_t(((background & 7) << 4) | ((foreground & 16) << 3) | (foreground & 15));
}

void Bios::Locate(int row, int column) {
  SetCursorPosition(active_page_, row - 1, column - 1);
}

void Bios::SetCursorVisible(bool visible) {
  if (visible != cursor_visible_) ++changes_;
  cursor_visible_ = visible;
}

void Bios::SetCursorShape(int start_line, int end_line) {
  if (start_line != cursor_start_ || end_line != cursor_end_) ++changes_;
  cursor_start_ = start_line;
  cursor_end_ = end_line;
}

void Bios::SetCursorPosition(int page, int row0, int column0) {
  CursorState& c = cursors_[video_.EffectivePage(page)];
  // Positions outside the page are pulled to its edge, so Locate(0, 0) ends at row 1, column 1.
  // The change count rises only if the cursor really moves.
  const CursorState moved{std::clamp(row0, 0, kRows - 1) + 1, std::clamp(column0, 0, kColumns - 1) + 1};
  if (moved.row != c.row || moved.column != c.column) ++changes_;
  c = moved;
}

CursorState Bios::cursor(int page) const { return cursors_[video_.EffectivePage(page)]; }

Cell Bios::ReadCell(int page) const {
  const CursorState& c = cursors_[video_.EffectivePage(page)];
  return video_.GetCell(page, c.row, c.column);
}

void Bios::ScrollActiveUp() {
  // Copying forward reads each cell of the row below before that row is itself overwritten.
  for (int i = 0; i < (kRows - 1) * kColumns; ++i)
    video_.SetCellAt(active_page_, i, video_.GetCellAt(active_page_, i + kColumns));
  for (int c = 1; c <= kColumns; ++c) video_.SetCell(active_page_, kRows, c, Cell{' ', attr_});
}

void Bios::Print(std::string_view text, bool end_line) {
  CursorState& c = cursors_[video_.EffectivePage(active_page_)];
  auto new_line = [&] {
    c.column = 1;
    if (c.row == kRows) ScrollActiveUp();
    else ++c.row;
  };
  if (!text.empty() || end_line) ++changes_;  // the cursor moves on
  for (unsigned char ch : text) {
    // The column may stand one past the edge only inside this loop; the wrap waits for the next
    // character or the end of the text.
    if (c.column > kColumns) new_line();
    video_.SetCell(active_page_, c.row, c.column, Cell{ch, attr_});
    ++c.column;
  }
  // A text that exactly fills the row moves down one row, not two, when end_line is set, because
  // the pending wrap and the line end share one new_line.
  if (end_line) new_line();
  else if (c.column > kColumns) new_line();
}

void Bios::PageCopy(int source, int destination) { video_.CopyPage(source, destination); }

void Bios::SetPages(int active, int visual) {
  active_page_ = video_.EffectivePage(active);
  visual_page_ = video_.EffectivePage(visual);
  ++changes_;
}

void Bios::ScrollWindow(bool up, int lines, uint8_t fill_attr, int top0, int left0, int bottom0,
                        int right0) {
  top0 = std::clamp(top0, 0, kRows - 1);
  bottom0 = std::clamp(bottom0, 0, kRows - 1);
  left0 = std::clamp(left0, 0, kColumns - 1);
  right0 = std::clamp(right0, 0, kColumns - 1);
  if (top0 > bottom0 || left0 > right0) return;
  const int page = active_page_;
  const int height = bottom0 - top0 + 1;
  if (lines <= 0 || lines >= height) lines = height;  // 0 blanks the whole window
  const Cell blank{' ', fill_attr};
  for (int step = 0; step < height; ++step) {
    // Rows are visited starting at the edge the text moves towards, so a source row is read before
    // it is overwritten. Scrolling rows 5..10 up by 2 fills 5..8 from 7..10, then blanks 9 and 10.
    const int r = up ? top0 + step : bottom0 - step;   // destination row, 0-based
    const int from = up ? r + lines : r - lines;
    const bool inside = up ? from <= bottom0 : from >= top0;
    for (int c = left0; c <= right0; ++c)
      video_.SetCell(page, r + 1, c + 1, inside ? video_.GetCell(page, from + 1, c + 1) : blank);
  }
}

}  // namespace korvane::platform
