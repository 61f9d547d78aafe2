// Standard output written to the end or the reason it was not: a full disk shows only when a
// buffer is flushed, so the last flush and the close are checked as well as every write.
#pragma once
#include <string>

namespace korvane::app {

// The reason for a failed write from its errno ("No space left on device"), with a plain
// fallback when the stream kept none.
std::string WriteFailure(int error);

// Flushes and closes stdout (std::cout writes through it): "" when every byte went out, else
// the reason. Nothing may be written to stdout afterwards.
std::string FinishStandardOutput();

}  // namespace korvane::app
