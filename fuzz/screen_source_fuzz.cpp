// The data-source compiler's reader on any text: it refuses with a line and a reason or reads
// a page, and a page it read formats as a source that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "imgtool/screen_source.h"

using namespace korvane::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ScreenPage page;
  SourceError error;
  if (!ParseScreenSource(text, page, error)) {
    if (error.message.empty()) std::abort();
    return 0;
  }
  ScreenPage again;
  if (!ParseScreenSource(FormatScreenSource(page), again, error)) std::abort();
  if (again.type != page.type || again.segment != page.segment || again.offset != page.offset ||
      !(again.cells == page.cells))
    std::abort();
  return 0;
}
