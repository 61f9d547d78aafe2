// The real terminal behind the emulated PC, through ncursesw: the page at the top-left of the
// terminal in code page 437 glyphs and CGA colours, keys as PC key texts, the pointer in any-
// motion SGR mode, and the terminal always handed back in order (also on SIGTERM, SIGHUP and
// crashes), with the last screen left readable.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/terminal/mouse_setting.h"
#include "pc/console.h"

namespace korvane::platform {

class TerminalConsole final : public Console {
 public:
  struct Session;  // the library state; defined where ncurses is included
  explicit TerminalConsole(std::unique_ptr<Session> session);
  ~TerminalConsole() override;

  void Present(const Frame& frame) override;
  void Poll(int timeout_ms, std::vector<ConsoleEvent>& events) override;
  bool HasPointer() override;
  bool ShowsColours() override;
  void Suspend() override;
  void Resume() override;
  void Close(const Frame& last) override;

 private:
  std::unique_ptr<Session> session_;
};

// Takes over the terminal on standard input and output. Returns nullptr with a one-line
// reason in error when either is not a terminal or the terminal type is unusable; the
// terminal is left untouched then. Only one session may be open at a time. mouse says whether
// pointer reports are asked for (with the terminal's own default inside GNU screen).
std::unique_ptr<Console> OpenTerminalConsole(std::string& error, host::MouseSetting mouse);

}  // namespace korvane::platform
