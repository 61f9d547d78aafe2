// The pointer-report path on any characters: the report parsers and the button state give only
// events inside the 80 x 25 page with button bits the driver knows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/terminal/mouse_report.h"

using namespace korvane::platform;
using namespace korvane::platform::host;

namespace {
void Check(const std::vector<MouseEvent>& events) {
  for (const MouseEvent& e : events)
    if (e.column < 1 || e.column > 80 || e.row < 1 || e.row > 25 || (e.buttons & ~3)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SgrReportParser sgr;
  X10ReportParser x10;
  PointerState pointer;
  std::vector<MouseEvent> events;
  for (size_t i = 0; i < size; ++i) {
    // Bytes 0x1B and 0x1D start a report, as the key reader does on the "ESC [ <" and
    // "ESC [ M" prefixes.
    if (data[i] == 0x1B || data[i] == 0x1D) {
      sgr.Cancel();
      x10.Cancel();
      if (data[i] == 0x1B) sgr.Start();
      else x10.Start();
      continue;
    }
    if (data[i] == 0x1C && i + 4 < size) {  // an event the terminal library decoded
      const unsigned long bstate = data[i + 1] | (data[i + 2] << 8);
      pointer.ApplyLibraryEvent(bstate << (data[i + 3] % 16), data[i + 3] - 64, data[i + 4] - 64,
                                0, events);
      i += 4;
      continue;
    }
    if (data[i] == 0x1E) {  // focus lost, or a key long after the last report
      pointer.ReleaseAll(events);
      pointer.KeyArrived(int64_t(i) * 1000, events);
      continue;
    }
    if (sgr.active() && sgr.Feed(char32_t(data[i])) == ReportStep::kDone)
      pointer.Apply(sgr.report(), int64_t(i), events);
    if (x10.active() && x10.Feed(char32_t(data[i])) == ReportStep::kDone)
      pointer.Apply(x10.report(), int64_t(i), events);
  }
  Check(events);
  if (pointer.buttons() & ~3) std::abort();
  return 0;
}
