/*
 * Keeps text pages as pairs of character and attribute bytes, in one of two arrays chosen by the
 * adapter. Page numbers are folded by EffectivePage, and bounds are checked before memory is
 * touched. Each write path also raises the page's count in writes_; a new one must do so too, or
 * Pc::Present may not notice the change.
 */
#include "pc/video_memory.h"

#include <algorithm>

namespace korvane::platform {

VideoMemory::VideoMemory(bool mono_adapter) : mono_adapter_(mono_adapter) {
  // Power-on state: blanks in light grey on black on every page.
  for (int p = 0; p < page_count(); ++p) FillPage(p, Cell{});
}

int VideoMemory::EffectivePage(int page) const {
  if (mono_adapter_) return 0;
  // A C++ remainder keeps the dividend's sign, so adding 8 lifts negatives: -1 becomes 7, while 9
  // becomes 1.
  return ((page % kColourPages) + kColourPages) % kColourPages;
}

uint8_t* VideoMemory::PageData(int page) {
  return mono_adapter_ ? mono_.data() : colour_.data() + EffectivePage(page) * kPageBytes;
}

const uint8_t* VideoMemory::PageData(int page) const {
  return mono_adapter_ ? mono_.data() : colour_.data() + EffectivePage(page) * kPageBytes;
}

uint8_t VideoMemory::ReadByte(int page, int offset) const {
  if (offset < 0 || offset >= kPageBytes) return 0;
  return PageData(page)[offset];
}

void VideoMemory::WriteByte(int page, int offset, uint8_t value) {
  if (offset < 0 || offset >= kPageBytes) return;
  PageData(page)[offset] = value;
  ++writes_[std::size_t(EffectivePage(page))];
}

Cell VideoMemory::GetCellAt(int page, int index) const {
  if (index < 0 || index * 2 + 1 >= kPageBytes) return Cell{0, 0};
  const uint8_t* data = PageData(page);
  return Cell{data[index * 2], data[index * 2 + 1]};
}

void VideoMemory::SetCellAt(int page, int index, Cell cell) {
  if (index < 0 || index * 2 + 1 >= kPageBytes) return;
  uint8_t* data = PageData(page);
  data[index * 2] = cell.ch;
  data[index * 2 + 1] = cell.attr;
  ++writes_[std::size_t(EffectivePage(page))];
}

Cell VideoMemory::GetCell(int page, int row, int column) const {
  // The column needs its own check: by linear index alone, column 81 of row 1 would land on row 2.
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return Cell{0, 0};
  return GetCellAt(page, (row - 1) * kColumns + (column - 1));
}

void VideoMemory::SetCell(int page, int row, int column, Cell cell) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  SetCellAt(page, (row - 1) * kColumns + (column - 1), cell);
}

void VideoMemory::CopyPage(int source, int destination) {
  const uint8_t* from = PageData(source);
  uint8_t* to = PageData(destination);
  // Different numbers can fold to one page, as 0 and 8 do, and std::copy must not start writing
  // inside its source.
  if (from == to) return;
  std::copy(from, from + kPageBytes, to);
  ++writes_[std::size_t(EffectivePage(destination))];
}

void VideoMemory::FillPage(int page, Cell cell) {
  // Fills the 2000 visible cells; the page's last 96 bytes keep their contents, though CopyPage
  // does copy them.
  for (int i = 0; i < kRows * kColumns; ++i) SetCellAt(page, i, cell);
}

bool VideoMemory::WriteLinear(uint32_t segment, uint32_t offset, const uint8_t* data,
                              std::size_t length) {
  const uint64_t base = uint64_t{this->segment()} * 16;
  const uint64_t start = uint64_t{segment} * 16 + offset;
  const uint64_t size = uint64_t(page_count()) * kPageBytes;
  // Testing start < base first keeps the unsigned subtraction from wrapping.
  if (start < base || start - base >= size) return false;
  const uint64_t relative = start - base;
  const uint64_t page = relative / kPageBytes;
  const uint64_t within = relative % kPageBytes;
  // On the colour adapter, B800:0FFF with length 2 gives 4095 + 2 = 4097 and is refused, although
  // another page follows.
  if (within + length > kPageBytes) return false;
  uint8_t* page_data = PageData(int(page));
  std::copy(data, data + length, page_data + within);
  ++writes_[std::size_t(EffectivePage(int(page)))];
  return true;
}

}  // namespace korvane::platform
