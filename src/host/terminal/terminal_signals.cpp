#include "host/terminal/terminal_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "host/terminal/terminal_output.h"

namespace korvane::platform::host {

SignalShared g_shared;

namespace {

// Signals whose default action ends the program end it in order instead: the handler only
// notes them, and the next poll ends the run through the usual way out, which restores the
// terminal and leaves the last screen. The real-time signals join them at run time.
constexpr int kTerminateSignals[] = {SIGINT,    SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
                                     SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
                                     SIGPWR,    SIGSTKFLT, SIGXCPU};
// Faults: the terminal is restored from prepared bytes, then the default action runs.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};
// A broken pipe or a file grown past its limit is an error of that write, not an end.
constexpr int kWriteErrorSignals[] = {SIGPIPE, SIGXFSZ};

void OnTerminate(int signal_number) {
  g_shared.terminate_signal = signal_number;
  Wake();
}

void OnWindowChange(int) {
  g_shared.resized = 1;
  Wake();
}

// A stop request (kill -TSTP, or Ctrl+Z, which raw mode delivers as a key) is served by the
// next poll, which hands the terminal back before the program stops.
void OnStop(int) {
  g_shared.stop_requested = 1;
  Wake();
}

void OnCrash(int signal_number) {
  // Only async-signal-safe calls: the bytes were prepared when the session opened.
  WriteAll(STDOUT_FILENO, g_shared.restore, g_shared.restore_length);
  if (g_shared.have_saved_modes) tcsetattr(STDIN_FILENO, TCSANOW, &g_shared.saved_modes);
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

bool OpenWakePipe() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  g_shared.wake_read = fds[0];
  g_shared.wake_write = fds[1];
  return true;
}

void CloseWakePipe() {
  for (int* fd : {&g_shared.wake_read, &g_shared.wake_write}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void Wake() {
  const int saved_errno = errno;
  if (g_shared.wake_write >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(g_shared.wake_write, &byte, 1);
  }
  errno = saved_errno;
}

void EmptyWakePipe() {
  char buffer[64];
  while (read(g_shared.wake_read, buffer, sizeof buffer) > 0) {
  }
}

void WaitForWake(int timeout_ms) {
  pollfd fd = {g_shared.wake_read, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return;
  EmptyWakePipe();
}

void PrepareRestoreBytes(std::string_view bytes) {
  g_shared.restore_length = std::min(bytes.size(), sizeof g_shared.restore);
  std::memcpy(g_shared.restore, bytes.data(), g_shared.restore_length);
}

void StopAsTheDefaultWould() {
  struct sigaction default_action {}, ours {};
  sigemptyset(&default_action.sa_mask);
  default_action.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &default_action, &ours);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

// Sets a handler and keeps what was there. A signal ignored at start (nohup, a background
// job) stays ignored unless the handler must run whatever the caller chose.
void SignalDispositions::Take(int signal_number, void (*handler)(int), int flags,
                              bool even_if_ignored) {
  struct sigaction previous {};
  if (sigaction(signal_number, nullptr, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN && !even_if_ignored) return;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  action.sa_flags = flags;
  if (sigaction(signal_number, &action, nullptr) == 0)
    previous_.emplace_back(signal_number, previous);
}

void SignalDispositions::Install() {
  for (const int s : kTerminateSignals) Take(s, OnTerminate, 0, false);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) Take(s, OnTerminate, 0, false);
  for (const int s : kWriteErrorSignals) Take(s, SIG_IGN, 0, true);
  for (const int s : kCrashSignals) Take(s, OnCrash, SA_RESETHAND | SA_NODEFER, true);
  Take(SIGTSTP, OnStop, SA_RESTART, false);
  Take(SIGWINCH, OnWindowChange, SA_RESTART, true);
}

void SignalDispositions::Restore(bool keep_stop_ignored) {
  for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
    if (!(keep_stop_ignored && it->first == SIGTSTP)) sigaction(it->first, &it->second, nullptr);
  previous_.clear();
}

void SignalDispositions::IgnoreStopRequests() {
  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  for (const auto& [signal_number, previous] : previous_)
    if (signal_number == SIGTSTP) sigaction(SIGTSTP, &ignore, nullptr);
  g_shared.stop_requested = 0;
}

}  // namespace korvane::platform::host
