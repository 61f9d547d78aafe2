#include "dos/shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace korvane::platform {

bool RunInteractiveShell() {
  const char* env_shell = std::getenv("SHELL");
  const std::string shell = (env_shell && *env_shell) ? env_shell : "/bin/sh";
  std::string name = shell.substr(shell.find_last_of('/') + 1);

  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // The shell gets default signal handling back; it is the terminal's foreground job.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    signal(SIGTSTP, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    execl(shell.c_str(), name.c_str(), "-i", static_cast<char*>(nullptr));
    execl("/bin/sh", "sh", "-i", static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the shell runs, Ctrl+C in it must not end us.
  struct sigaction ignore {}, old_int {}, old_quit {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  int status = 0;
  pid_t r;
  do {
    r = waitpid(child, &status, 0);
  } while (r < 0 && errno == EINTR);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace korvane::platform
