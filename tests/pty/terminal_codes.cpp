/*
 * Loads one terminfo entry with setupterm and copies its sequences, already expanded, into plain
 * strings that outlive the entry. Capability, Plain and With read the terminal that cur_term
 * points at, so they have to run between setupterm and del_curterm. The caller's cur_term is saved
 * first and put back on both the normal and the error path.
 */
#include "pty/terminal_codes.h"

#include <fcntl.h>
#include <term.h>  // last: its capability macros (columns, lines, ...) are not ours to use
#include <unistd.h>

#include <stdexcept>

namespace korvane::pty {

namespace {

// A string capability, absent or cancelled ones as nullptr.
const char* Capability(const char* name) {
  char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

std::string Plain(const char* name) {
  const char* value = Capability(name);
  return value ? tiparm(value) : std::string();
}

// The result is copied at once, since tiparm returns a buffer that its next call may reuse.
std::string With(const char* name, int a) {
  const char* value = Capability(name);
  if (!value) return {};
  const char* out = tiparm(value, a);
  return out ? out : std::string();
}

std::string With(const char* name, int a, int b) {
  const char* value = Capability(name);
  if (!value) return {};
  const char* out = tiparm(value, a, b);
  return out ? out : std::string();
}

}  // namespace

TerminalCodes TerminalCodes::FromTerminfo(const std::string& term, int rows, int columns_) {
  // setupterm reads the window size from the descriptor; /dev/null keeps it off our terminal.
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  TERMINAL* const saved = cur_term;
  int error = 0;
  // With an error pointer given, setupterm returns on an unknown terminal; with a null one it
  // would print a message and end the process.
  if (setupterm(term.c_str(), null, &error) != 0) {  // OK, which curses.h defines
    if (null >= 0) close(null);
    set_curterm(saved);
    throw std::runtime_error("no terminfo entry for " + term);
  }
  TerminalCodes codes;
  const int count = (rows > columns_ ? rows : columns_) + 1;
  codes.move_to.assign(static_cast<size_t>(rows + 1), {});
  for (int r = 1; r <= rows; ++r) {
    codes.move_to[r].assign(static_cast<size_t>(columns_ + 1), {});
    for (int c = 1; c <= columns_; ++c) codes.move_to[r][c] = With("cup", r - 1, c - 1);
  }
  // hpa and vpa take a position counted from 0, so to_column[5] is expanded with 4; the others
  // take a count, and right[5] is expanded with 5. Index 0 stays empty.
  auto by_count = [&](const char* name, std::vector<std::string>& table, int zero_based) {
    table.assign(static_cast<size_t>(count), {});
    for (int n = 1; n < count; ++n) table[n] = With(name, n - zero_based);
  };
  by_count("hpa", codes.to_column, 1);
  by_count("vpa", codes.to_row, 1);
  by_count("cuf", codes.right, 0);
  by_count("cub", codes.left, 0);
  by_count("cud", codes.down, 0);
  by_count("cuu", codes.up, 0);
  by_count("ech", codes.erase_run, 0);
  codes.right1 = Plain("cuf1");
  codes.left1 = Plain("cub1");
  codes.down1 = Plain("cud1");
  codes.up1 = Plain("cuu1");
  codes.line_start = Plain("cr");
  codes.home = Plain("home");
  codes.clear_to_eol = Plain("el");
  codes.clear_all = Plain("clear");
  codes.enter_alt_screen = Plain("smcup");
  codes.hide_cursor = Plain("civis");
  codes.show_cursor = Plain("cnorm");
  codes.original_colours = Plain("op");
  codes.reset_attributes = Plain("sgr0");
  codes.bold = Plain("bold");
  codes.underline = Plain("smul");
  codes.reverse = Plain("rev");
  codes.blink = Plain("blink");
  if (const char* sgr = Capability("sgr")) {
    codes.attributes_only.assign(16, {});
    // Mask 5 is bold and reverse: bit 0 goes to the sixth parameter and bit 2 to the third, giving
    // 0 0 1 0 0 1 0 0 0.
    for (int mask = 0; mask < 16; ++mask) {
      // sgr's nine parameters: standout underline reverse blink dim bold invis protect acs.
      const char* out = tiparm(sgr, 0, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1, 0,
                               mask & 1, 0, 0, 0);
      codes.attributes_only[mask] = out ? out : "";
    }
  }
  const int colours = tigetnum("colors");
  for (int i = 0; i < colours && i < 256; ++i) {
    codes.foreground.push_back(With("setaf", i));
    codes.background.push_back(With("setab", i));
  }
  codes.auto_margins = tigetflag("am") > 0;
  // Frees the entry loaded here while cur_term still names it; after set_curterm it would name the
  // caller's.
  del_curterm(cur_term);
  set_curterm(saved);
  if (null >= 0) close(null);
  return codes;
}

}  // namespace korvane::pty
