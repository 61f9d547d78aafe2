// Runs a program with stdout and stderr on pipes (stdin /dev/null), for command-line checks
// where the two streams must be told apart.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace korvane::pty {

struct CapturedRun {
  bool finished = false;  // false: killed at the time-out
  int status = 0;         // wait status
  std::string out;
  std::string err;
};

CapturedRun RunCaptured(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& env,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

}  // namespace korvane::pty
