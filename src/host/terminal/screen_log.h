// A diagnostic for checking a terminal: every screen the host sends is also kept as plain text
// in a file the user names (KORVANE_SCREEN_LOG), so that what a terminal shows can be compared
// cell by cell with what it was sent. The file is replaced whole each time (a temporary file
// beside it, then a rename), so a reader never sees half a screen.
//
// The text, one screen:
//   korvane screen <sequence> <live | shell | final>
//   size <rows> <columns>
//   cursor <mode: 0 hidden, 1 normal, 2 very visible> <row> <column>   (1-based)
//   glyphs <utf-8 | bytes>   (bytes: one byte a cell)
//   text <row> |<the row's glyphs as written>|                       (a line per row)
//   look <row> <fg>/<bg>/<flags> ...                                  (a field per cell)
// Colours are terminal colour numbers, -1 the terminal's own; flags are b bold, u underline,
// r reverse, s the foreground shows even on a blank, a the line-drawing set, or - for none.
// "shell" is the screen left for a child shell, "final" the one left at exit; the cursor of
// either may stand a row past the last, where the terminal scrolled up to put it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/console.h"
#include "host/terminal/screen_writer.h"

namespace korvane::platform::host {

enum class LoggedState { kLive, kShell, kFinal };

// How glyphs are written: the bytes of each, whether they go in the line-drawing set, and
// whether the bytes are UTF-8.
struct LoggedGlyphs {
  std::array<std::string, 256> bytes;
  std::array<bool, 256> line_drawing{};
  bool utf8 = true;
};

struct LoggedScreen {
  uint64_t sequence = 0;
  LoggedState state = LoggedState::kLive;
  int rows = 0, columns = 0;
  int cursor_mode = 0, cursor_row = 1, cursor_column = 1;
  const std::vector<ScreenCell>* cells = nullptr;  // rows x columns, row by row
};

std::string ScreenLogText(const LoggedScreen& screen, const LoggedGlyphs& glyphs);

class ScreenLog {
 public:
  // path null or empty: nothing is logged.
  void Open(const char* path, LoggedGlyphs live_glyphs, LoggedGlyphs final_glyphs);
  bool enabled() const { return !path_.empty(); }
  // The writer's target with the cursor it places (0-based, as the writer takes it).
  void Live(const std::vector<ScreenCell>& cells, int rows, int columns, int cursor_mode,
            int cursor_row, int cursor_column);
  // What FinalScreenText writes of frame, left for a child shell or at exit.
  void Final(LoggedState state, const Frame& frame, int colours);

 private:
  void Replace(const std::string& text) const;

  std::string path_;
  LoggedGlyphs live_, final_;
  uint64_t sequence_ = 0;
};

}  // namespace korvane::platform::host
