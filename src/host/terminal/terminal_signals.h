// The terminal session's signals. Handlers can reach only static storage, so what they share
// with the session lives there; there is one terminal session at a time (OpenTerminalConsole
// refuses a second).
#pragma once
#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::platform::host {

struct SignalShared {
  bool in_use = false;
  int wake_read = -1;
  int wake_write = -1;
  volatile sig_atomic_t terminate_signal = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t stop_requested = 0;
  termios saved_modes{};
  bool have_saved_modes = false;
  char restore[512] = {};
  size_t restore_length = 0;
};
extern SignalShared g_shared;

// The pipe a handler writes a byte to, so that a wait in poll() wakes.
bool OpenWakePipe();
void CloseWakePipe();
// Async-signal-safe.
void Wake();
// Empties the pipe once a wait has woken.
void EmptyWakePipe();
// Waits for a signal (a resize) or the timeout, leaving input where it is.
void WaitForWake(int timeout_ms);

// The bytes a fault writes to hand the terminal back, prepared while the session opens.
void PrepareRestoreBytes(std::string_view bytes);

// Stops as the default action of a stop request would, and returns once continued.
void StopAsTheDefaultWould();

// The session's handlers, and the dispositions found at start, put back when it ends.
class SignalDispositions {
 public:
  void Install();
  // keep_stop_ignored: the program is closing, and a stop request stays ignored to its end.
  void Restore(bool keep_stop_ignored = false);
  // From the moment the screen starts to go away a stop request is ignored: there is nothing
  // left to hand back and take again.
  void IgnoreStopRequests();

 private:
  void Take(int signal_number, void (*handler)(int), int flags, bool even_if_ignored);

  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace korvane::platform::host
