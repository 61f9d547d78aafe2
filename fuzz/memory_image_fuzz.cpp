// The memory-image loader on any file, onto any page of either adapter: it writes only inside
// the one page it was asked for, and nothing at all when it refuses the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pc/memory_image.h"
#include "pc/video_memory.h"

using namespace korvane::platform;

namespace {
constexpr Cell kMark{0xA5, 0x5A};

// Every cell of every page marked (the rows past the screen too), so that a write anywhere
// shows.
VideoMemory Marked(bool mono) {
  VideoMemory video(mono);
  for (int p = 0; p < video.page_count(); ++p)
    for (int i = 0; i < kPageBytes / 2; ++i) video.SetCellAt(p, i, kMark);
  return video;
}

bool PageIsMarked(const VideoMemory& video, int page) {
  for (int i = 0; i < kPageBytes / 2; ++i)
    if (!(video.GetCellAt(page, i) == kMark)) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the adapter and the page; the rest is the file.
  const bool mono = data[0] & 0x80;
  const int page = data[0] & 0x07;
  std::vector<unsigned char> file(data + 1, data + size);
  static const VideoMemory kMarkedColour = Marked(false), kMarkedMono = Marked(true);
  VideoMemory video = mono ? kMarkedMono : kMarkedColour;
  const bool loaded = LoadMemoryImage(video, file, page).empty();
  for (int p = 0; p < video.page_count(); ++p) {
    if (p == video.EffectivePage(page) && loaded) continue;
    if (!PageIsMarked(video, p)) std::abort();
  }
  return 0;
}
