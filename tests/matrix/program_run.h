// Runs a helper program (tmux, screen) to its end and hands back what it printed.
#pragma once
#include <string>
#include <vector>

namespace korvane::matrix {

struct ProgramResult {
  int status = -1;  // the wait status; -1 when it could not be started
  std::string output;  // standard output and error together
  bool ok() const;
};

// argv[0] is the program's path; env is its whole environment. Standard input is /dev/null.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// Quoted for a POSIX shell's command line.
std::string ShellQuoted(const std::string& word);

}  // namespace korvane::matrix
