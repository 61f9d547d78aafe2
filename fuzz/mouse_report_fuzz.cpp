// The pointer-report path on any characters: the SGR parser and the button state give only
// events inside the 80 x 25 page with button bits the driver knows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/host/mouse_report.h"

using namespace korvane::platform;
using namespace korvane::platform::host;

namespace {
void Check(const std::vector<MouseEvent>& events) {
  for (const MouseEvent& e : events)
    if (e.column < 1 || e.column > 80 || e.row < 1 || e.row > 25 || (e.buttons & ~3)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SgrReportParser parser;
  PointerState pointer;
  std::vector<MouseEvent> events;
  for (size_t i = 0; i < size; ++i) {
    // A byte 0x1B starts a report, as the key reader does on the "ESC [ <" prefix.
    if (data[i] == 0x1B) {
      parser.Start();
      continue;
    }
    if (data[i] == 0x1C && i + 4 < size) {  // an event the terminal library decoded
      const unsigned long bstate = data[i + 1] | (data[i + 2] << 8);
      pointer.ApplyLibraryEvent(bstate << (data[i + 3] % 16), data[i + 3] - 64, data[i + 4] - 64,
                                events);
      i += 4;
      continue;
    }
    if (!parser.active()) continue;
    if (parser.Feed(char32_t(data[i])) == SgrReportParser::Step::kDone)
      pointer.Apply(parser.report(), events);
  }
  Check(events);
  if (pointer.buttons() & ~3) std::abort();
  return 0;
}
