// The PC's text-mode video memory: colour adapter pages at B800 (4096-byte strides)
// or the monochrome adapter's single page at B000. Every access is bounded.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace korvane::platform {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kPageBytes = 4096;
inline constexpr int kColourPages = 8;
inline constexpr uint32_t kColourSegment = 0xB800;
inline constexpr uint32_t kMonoSegment = 0xB000;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class VideoMemory {
 public:
  explicit VideoMemory(bool mono_adapter = false);

  bool mono_adapter() const { return mono_adapter_; }
  uint32_t segment() const { return mono_adapter_ ? kMonoSegment : kColourSegment; }
  int page_count() const { return mono_adapter_ ? 1 : kColourPages; }

  // The page a caller's page number lands on: the monochrome adapter has only page 0,
  // and out-of-range numbers are folded into the memory rather than written past it.
  int EffectivePage(int page) const;

  // Byte at offset within a page (0..4095); out-of-range offsets read 0 and write nothing.
  uint8_t ReadByte(int page, int offset) const;
  void WriteByte(int page, int offset, uint8_t value);

  // Cell at 1-based row and column of an 80-column page; positions beyond the page are ignored.
  Cell GetCell(int page, int row, int column) const;
  void SetCell(int page, int row, int column, Cell cell);

  // Cell by linear index (0..2047) within the page, as the direct writers address it.
  Cell GetCellAt(int page, int index) const;
  void SetCellAt(int page, int index, Cell cell);

  void CopyPage(int source, int destination);
  void FillPage(int page, Cell cell);

  // Linear (segment * 16 + offset) addressing for the memory-image loader. Returns false,
  // writing nothing, unless every byte lies inside one page of this adapter's memory.
  bool WriteLinear(uint32_t segment, uint32_t offset, const uint8_t* data, std::size_t length);

  // How many times a page has been written to, by any path: the screen is sent again only
  // when the count of the page on show has moved.
  uint64_t writes(int page) const { return writes_[std::size_t(EffectivePage(page))]; }

 private:
  uint8_t* PageData(int page);
  const uint8_t* PageData(int page) const;

  bool mono_adapter_;
  std::array<uint8_t, kPageBytes * kColourPages> colour_{};
  std::array<uint8_t, kPageBytes> mono_{};
  std::array<uint64_t, kColourPages> writes_{};
};

}  // namespace korvane::platform
