// Screen sources: the readable text form of an 80 x 25 memory image (a background picture or a
// help screen), so that the data files are written and reviewed as text and compiled at build
// time. The form is described in data/README.md and at the top of every source:
//
//   image FD B800 0000        the header's type byte, segment and offset in hex (optional line)
//   glyphs                    then 25 rows |...| of 80 code page 437 glyphs in UTF-8;
//                             U+2400 (␀) stands for byte 00, U+237D (⍽) for byte FF
//   legend                    then lines "<letter> = <attribute in hex>  <free description>"
//   colours                   then 25 rows |...| of 80 legend letters, one per cell
//
// Lines beginning with '#' are comments, blank lines outside the layers are ignored.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pc/video_memory.h"

namespace korvane::platform {

inline constexpr int kScreenCells = kRows * kColumns;
inline constexpr int kScreenBytes = 2 * kScreenCells;  // the data length of a screen image

// One screen image: its header fields (the length is always kScreenBytes) and its cells in
// memory order, row by row.
struct ScreenPage {
  uint8_t type = 0xFD;
  uint16_t segment = kColourSegment;
  uint16_t offset = 0;
  std::array<Cell, kScreenCells> cells{};
};

// Where a source is wrong: its 1-based line (0 when the fault is in no one line) and why.
struct SourceError {
  int line = 0;
  std::string message;
};

// Reads a screen source. Returns false and fills error on the first fault; page is then
// unspecified.
bool ParseScreenSource(std::string_view text, ScreenPage& page, SourceError& error);

// The source of a page, with the format described in a comment at its top. Parsing the result
// gives the same page for every page whatever its bytes.
std::string FormatScreenSource(const ScreenPage& page);

// The memory-image file of a page: the 7-byte header, then the 4000 bytes of its cells.
std::vector<unsigned char> ScreenImageBytes(const ScreenPage& page);

// Reads a memory-image file that holds exactly one 80 x 25 screen. Returns "" on success,
// else why the file is no such image.
std::string ScreenFromImage(const std::vector<unsigned char>& image, ScreenPage& page);

// The attribute byte in words, as the legend describes it ("yellow on blue", "blinking ...").
std::string DescribeAttribute(uint8_t attr);

// The work of `imgtool compile` and `imgtool decompile`. Each returns "" on success, when the
// output has been replaced whole, else a message: "<file>:<line>: <why>" for a fault in a
// source. A failed compile removes the image it was to write, so no stale image stands in
// for a broken source; a failed decompile leaves the output as it was.
std::string CompileScreenFile(const std::filesystem::path& source,
                              const std::filesystem::path& image);
std::string DecompileScreenFile(const std::filesystem::path& image,
                                const std::filesystem::path& source);

}  // namespace korvane::platform
