// Runs a helper program (tmux, screen) to its end and hands back what it printed.
#pragma once
#include <sys/types.h>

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

// Starts a helper that runs until it is ended (a server), its output to /dev/null. Should this
// process die first, the system ends it (SIGTERM), so that no server outlives a test that
// crashed or was killed. -1 when it cannot be started.
pid_t StartBackground(const std::vector<std::string>& argv, const std::vector<std::string>& env);
// Ends it (SIGTERM) and waits for it.
void EndBackground(pid_t pid);

// Quoted for a POSIX shell's command line.
std::string ShellQuoted(const std::string& word);

}  // namespace korvane::matrix
