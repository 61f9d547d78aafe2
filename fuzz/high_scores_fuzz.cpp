// The high-score reader on any bytes: it never reads out of bounds, keeps at most ten entries
// in falling order, and a table it read writes out as a file that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scores/high_score_file.h"

using namespace korvane::scores;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const HighScoreRead read = ReadHighScoreFile(bytes);
  if (read.table.size() > std::size_t(kTableSize)) std::abort();
  for (std::size_t k = 1; k < read.table.size(); ++k)
    if (read.table[k - 1].score < read.table[k].score) std::abort();
  const std::string written = FormatHighScoreFile(read.table);
  const HighScoreRead again = ReadHighScoreFile(written);
  if (!(again.table == read.table) || !again.whole) std::abort();
  return 0;
}
