// korvane --solve and korvane --win-rates: the solver from the command line, no screen.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace korvane::app {

// The most that the arguments may ask for: the visited sets take 16 to 32 bytes for each table
// searched, and a run keeps one answer for each deal. More is refused as a usage error rather
// than left to fail on the machine hours later.
inline constexpr uint64_t kMaxBudget = 1000000000;
inline constexpr uint64_t kMaxCount = 1000000;
inline constexpr unsigned kMaxJobs = 256;

// GAME SEED [--keys] [--budget B]. Returns the exit status: 0, 1 for a deal not won under
// --keys, or a status of command_status.h, said on err.
int RunSolveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// [--games G,...] [--from S] [--count N] [--jobs J] [--budget B] [--csv]. `progress` is given
// a line to show in place now and then (nothing when it is not a terminal's). Returns 0 or a
// status of command_status.h, said on err; what was printed before a failure stays printed.
int RunWinRatesCommand(const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err, std::ostream* progress);

}  // namespace korvane::app
