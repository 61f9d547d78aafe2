// korvane --solve and korvane --win-rates: the solver from the command line, no screen.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace korvane::app {

// GAME SEED [--keys] [--budget B]. Returns the exit status: 0, 1 for a deal not won under
// --keys, 2 for a usage error.
int RunSolveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// [--games G,...] [--from S] [--count N] [--jobs J] [--budget B] [--csv]. `progress` is given
// a line to show in place now and then (nothing when it is not a terminal's).
int RunWinRatesCommand(const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err, std::ostream* progress);

}  // namespace korvane::app
