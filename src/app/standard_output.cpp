/*
 * Words a failed write and finishes stdout, checking earlier writes, the flush and the close
 * together.
 */
#include "app/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvane::app {

std::string WriteFailure(int error) {
  return error != 0 ? std::strerror(error) : "a write failed";
}

std::string FinishStandardOutput() {
  errno = 0;
  const bool failed_before = std::ferror(stdout) != 0;
  const bool flushed = std::fflush(stdout) == 0;
  // Saved before fclose can change errno, so the flush's reason comes first.
  int error = errno;
  const bool closed = std::fclose(stdout) == 0;
  if (error == 0) error = errno;
  if (failed_before || !flushed || !closed) return WriteFailure(error);
  return "";
}

}  // namespace korvane::app
