/*
 * Starts a program with a pipe for each output stream and gathers both in one poll loop, so
 * neither pipe can fill up and stall the program. The loop ends when both pipes are at their end
 * and the program has been reaped, or at the deadline, after which a program still running is
 * killed.
 */
#include "pty/captured_run.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace korvane::pty {

namespace {
// The pointers borrow from the strings, which must outlive the exec and stay unchanged.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}
}  // namespace

CapturedRun RunCaptured(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& env, std::chrono::milliseconds timeout) {
  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv = CStrings(argv_strings);
  std::vector<char*> envp = CStrings(env);

  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    // dup2 drops close-on-exec from the copy, so the standard streams survive the exec while the
    // pipe's own descriptors close.
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // While the parent held a write end, its reads would never reach the end of the stream.
  close(out_pipe[1]);
  close(err_pipe[1]);
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

  CapturedRun run;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int fds_open = 2;
  int readers[2] = {out_pipe[0], err_pipe[0]};
  std::string* sinks[2] = {&run.out, &run.err};
  bool exited = false;
  while (fds_open > 0 || !exited) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd fds[3];
    int slot[3];
    nfds_t n = 0;
    for (int i = 0; i < 2; ++i) {
      if (readers[i] >= 0) {
        slot[n] = i;
        fds[n++] = pollfd{readers[i], POLLIN, 0};
      }
    }
    if (!exited && pidfd >= 0) {
      slot[n] = 2;
      fds[n++] = pollfd{pidfd, POLLIN, 0};
    }
    // Without a pidfd nothing wakes poll when the program exits, so it looks every 20 ms.
    const int wait_ms = (pidfd < 0 && !exited) ? 20 : static_cast<int>(left);
    if (poll(fds, n, wait_ms) < 0 && errno != EINTR) break;
    for (nfds_t k = 0; k < n; ++k) {
      if (!fds[k].revents) continue;
      // The pidfd only wakes the loop; waitpid below collects the status.
      if (slot[k] == 2) continue;
      char buffer[4096];
      const ssize_t got = read(fds[k].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[slot[k]]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(readers[slot[k]]);
        readers[slot[k]] = -1;
        --fds_open;
      }
    }
    if (!exited && waitpid(pid, &run.status, WNOHANG) == pid) exited = true;
  }
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &run.status, 0);
  }
  // Stays true when the program exited but a descendant held a pipe open until the deadline.
  run.finished = exited;
  for (int fd : readers)
    if (fd >= 0) close(fd);
  if (pidfd >= 0) close(pidfd);
  return run;
}

}  // namespace korvane::pty
