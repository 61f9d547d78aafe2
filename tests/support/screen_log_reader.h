// Reads the screen log the terminal host writes (KORVANE_SCREEN_LOG) back into cells, for the
// tests that compare a terminal's screen with what the program sent it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane::support {

struct LoggedCell {
  std::string glyph;  // its bytes as written
  int fg = -1, bg = -1;
  bool bold = false, underline = false, reverse = false;
  bool foreground_shows = false;
  bool line_drawing = false;
  bool operator==(const LoggedCell&) const = default;
};

struct LoggedScreenRecord {
  uint64_t sequence = 0;
  std::string state;  // "live", "shell" or "final"
  int rows = 0, columns = 0;
  int cursor_mode = 0, cursor_row = 1, cursor_column = 1;
  bool utf8 = true;
  std::vector<LoggedCell> cells;  // rows x columns, row by row

  const LoggedCell& at(int row, int column) const {  // 1-based
    return cells[std::size_t(row - 1) * std::size_t(columns) + std::size_t(column - 1)];
  }
  std::string RowText(int row) const;  // 1-based
};

// The screen in the text, or none with the reason in error.
std::optional<LoggedScreenRecord> ParseScreenLog(const std::string& text, std::string& error);
// The file's screen; none while it does not exist yet, or cannot be read or parsed.
std::optional<LoggedScreenRecord> ReadScreenLog(const std::string& path, std::string& error);

}  // namespace korvane::support
