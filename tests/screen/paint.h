// Fills a page with cells that differ from their neighbours, so a misplaced copy shows.
#pragma once
#include "pc/video_memory.h"
#include "support/test_pc.h"

namespace korvane::testing {

inline void PaintPattern(platform::VideoMemory& video, int page = 0) {
  for (int r = 1; r <= platform::kRows; ++r)
    for (int c = 1; c <= platform::kColumns; ++c)
      video.SetCell(
          page, r, c,
          platform::Cell{uint8_t('!' + (r * 7 + c) % 90), uint8_t(1 + (r * 3 + c) % 126)});
}

inline TestPcOptions Adapter(bool mono) {
  TestPcOptions options;
  options.mono_adapter = mono;
  return options;
}

}  // namespace korvane::testing
