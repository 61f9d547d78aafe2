// Bytes straight to the terminal, past any buffering: safe in a signal handler.
#pragma once
#include <cstddef>
#include <string_view>

namespace korvane::platform::host {

// Writes all of it, retrying after interruptions; stops quietly when the terminal is gone.
void WriteAll(int fd, const char* data, std::size_t length);
// To standard output.
void WriteAll(std::string_view text);

}  // namespace korvane::platform::host
