// The command line: "--" options are the program's own; everything else is the DOS-style
// command tail, the remaining arguments joined with single blanks as given.
#pragma once
#include <string>
#include <vector>

namespace korvane::app {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kStats, kUsageError, kSolve, kWinRates };
  Action action = Action::kRun;
  std::string tail;   // the DOS command-line text
  bool assist = false;  // --assist: the assist keys for this run, whatever the settings say
  std::string error;  // for kUsageError
  std::vector<std::string> solver_args;  // for kSolve and kWinRates: the arguments after it
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The tail as the system reads it (leading blanks dropped, letters in capitals) selects
// monochrome colours when it is exactly "/M", "-M" or "M".
bool TailSelectsMonochrome(const std::string& tail_as_read);

std::string UsageText();
std::string VersionText();

}  // namespace korvane::app
