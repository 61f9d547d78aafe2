// The exit statuses of the commands that print and leave (--help, --stats, --solve, ...),
// beside 0 and the 1 each command gives its own meaning.
#pragma once

namespace korvane::app {

inline constexpr int kUsageErrorStatus = 2;
// The machine refused what the run needed: memory, or a thread.
inline constexpr int kMachineRefusedStatus = 71;
// Standard output could not be written (a full disk, a closed pipe, /dev/full).
inline constexpr int kOutputFailedStatus = 74;

}  // namespace korvane::app
