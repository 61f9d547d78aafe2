/*
 * Starts child processes with an explicit argument list and environment, and reaps them. One path
 * runs a child to its end: both output streams go into one pipe, which is drained to end of file
 * before the wait for the exit status. The other forks a child that keeps running and hands its
 * pid to the caller, who passes it back later to have it terminated and reaped.
 */
#include "matrix/program_run.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvane::matrix {
namespace {

// The pointers borrow the strings' own storage, so words must outlive the result unchanged. The
// closing null is how exec finds the end.
std::vector<char*> Pointers(const std::vector<std::string>& words) {
  std::vector<char*> out;
  for (const std::string& w : words) out.push_back(const_cast<char*>(w.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

bool ProgramResult::ok() const { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  ProgramResult result;
  int fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the dup2 copies on its
  // standard output and error stay open.
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  pid_t pid = -1;
  std::vector<char*> args = Pointers(argv), environment = Pointers(env);
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(),
                                  environment.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this copy of the write end is open, the read loop below would never see end of file.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    result.output = argv[0] + ": cannot be started";
    return result;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(buffer, size_t(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = status;
  return result;
}

pid_t StartBackground(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  // Built before the fork, since allocating memory is not async-signal-safe in the child.
  std::vector<char*> args = Pointers(argv), environment = Pointers(env);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only async-signal-safe calls until the exec.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);  // the parent died before the request was in place
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  execve(args[0], args.data(), environment.data());
  _exit(127);
}

void EndBackground(pid_t pid) {
  // kill takes 0 or -1 as a whole group of processes, so a failed start's -1 must stop here.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

std::string ShellQuoted(const std::string& word) {
  std::string out = "'";
  // A quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace korvane::matrix
