#include "host/terminal/terminal_output.h"

#include <errno.h>
#include <unistd.h>

namespace korvane::platform::host {

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone: nothing more to do
    data += n;
    length -= std::size_t(n);
  }
}

void WriteAll(std::string_view text) { WriteAll(STDOUT_FILENO, text.data(), text.size()); }

}  // namespace korvane::platform::host
