// The control sequences of one terminal type, taken from its terminfo entry and expanded for
// every row, column and count of an 80 x 25 screen and more, so that working out the cost of a
// screen change needs no terminfo calls (nor curses' global state) afterwards.
#pragma once
#include <string>
#include <vector>

namespace korvane::pty {

struct TerminalCodes {
  // Indexed by a 1-based row or column, or by a count; empty where the terminal has no such
  // capability.
  std::vector<std::vector<std::string>> move_to;  // [row][column]
  std::vector<std::string> to_column;               // hpa
  std::vector<std::string> to_row;                  // vpa
  std::vector<std::string> right, left, down, up;        // cuf, cub, cud, cuu by count
  std::vector<std::string> erase_run;                  // ech by count
  std::string right1, left1, down1, up1, line_start, home;
  std::string clear_to_eol, clear_all;
  std::string enter_alt_screen;
  std::string hide_cursor, show_cursor;
  std::string original_colours;  // op: both colours back to the terminal's default
  std::string reset_attributes;  // sgr0: attributes and colours off
  std::string bold, underline, reverse, blink;
  // sgr with exactly these attributes on (colours off): index = bold | underline << 1 |
  // reverse << 2 | blink << 3; empty without sgr.
  std::vector<std::string> attributes_only;
  std::vector<std::string> foreground, background;  // setaf, setab by palette index
  bool auto_margins = false;                        // am: writing the last column wraps

  // Loads `term` from the terminfo database for a screen up to rows x columns; throws
  // std::runtime_error when it is not there.
  static TerminalCodes FromTerminfo(const std::string& term, int rows = 60, int columns = 200);
};

}  // namespace korvane::pty
