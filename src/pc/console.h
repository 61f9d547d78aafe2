// The host boundary: shows a page of cells with a cursor and hands over input.
// Two implementations: the terminal (ncursesw) and a scripted console for tests.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "pc/mouse_driver.h"
#include "pc/video_memory.h"

namespace korvane::platform {

// What the host draws: the visual page and where the cursors are.
struct Frame {
  std::array<Cell, kRows * kColumns> cells{};
  bool cursor_visible = false;
  int cursor_row = 1;
  int cursor_column = 1;
  int cursor_start = 6;  // scan lines of the text cursor's shape
  int cursor_end = 7;
  bool mouse_cursor_visible = false;  // drawn by the host as the cell with its colours inverted
  int mouse_row = 1;
  int mouse_column = 1;
  bool monochrome = false;  // show only what a monochrome display shows
  bool operator==(const Frame&) const = default;
};

struct ConsoleEvent {
  // kTerminate: the host was told to stop (SIGTERM, SIGHUP); status is the exit status.
  enum class Kind { kKey, kMouse, kResize, kTerminate };
  Kind kind = Kind::kKey;
  std::string key;   // a key text as the PC keyboard gives it
  MouseEvent mouse;  // for kMouse
  int status = 0;    // for kTerminate
};

class Console {
 public:
  virtual ~Console() = default;
  // Shows the frame; a host sends only what changed.
  virtual void Present(const Frame& frame) = 0;
  // Waits up to timeout_ms (0: not at all) for input and appends what arrived.
  virtual void Poll(int timeout_ms, std::vector<ConsoleEvent>& events) = 0;
  // Whether the host can report the pointer.
  virtual bool HasPointer() = 0;
  // Whether the host shows colours at all (a terminal with fewer than 8 does not): without
  // them only the monochrome colours keep a menu's bar and a game's labels apart.
  virtual bool ShowsColours() { return true; }
  // Hands the terminal to a child program and takes it back afterwards.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Ends the session: restores the terminal and leaves the last frame readable.
  virtual void Close(const Frame& last) = 0;
};

}  // namespace korvane::platform
