#include "screen/direct_write.h"

#include "pc/video_memory.h"

namespace korvane::screen {
namespace {

// Row length of the 80-column text mode, as the BIOS counts it.
constexpr int kBiosColumns = platform::kColumns;

void Store(ScreenContext& ctx, std::string_view text, int row, int column, int attr, int page,
           bool synced) {
  platform::VideoMemory& video = ctx.pc.video;
  // Asked afresh on every call: the adapter decides, not the colour setting.
  const bool pace = synced && !video.mono_adapter();
  const uint8_t a = uint8_t(attr & 0xFF);
  // A linear cell index, so a text that runs past column 80 goes on in the next row.
  // Video memory refuses any index outside the page.
  int index = (row - 1) * kBiosColumns + (column - 1);
  for (unsigned char ch : text) {
    if (pace) ctx.pc.RetraceCell();
    video.SetCellAt(page, index++, platform::Cell{ch, a});
  }
}

}  // namespace

void WriteText(ScreenContext& ctx, std::string_view text, int row, int column, int attr, int page) {
  Store(ctx, text, row, column, attr, page, false);
}

void WriteTextSynced(ScreenContext& ctx, std::string_view text, int row, int column, int attr,
                     int page) {
  Store(ctx, text, row, column, attr, page, true);
}

}  // namespace korvane::screen
