/*
 * Loads terminal descriptions and renders their sequences with padding resolved.
 * TerminalTypeUsable loads one only to test it and frees it again, while LoadTerminalDescription
 * leaves its description current until UnloadTerminalDescription.
 */
#include "host/terminal/terminal_type.h"

#include <unistd.h>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace korvane::platform::host {

bool TerminalTypeUsable(const std::string& term, std::string& error) {
  int found = 0;
  // Passing &found makes setupterm return on failure; with a null pointer it would print a message
  // and exit the program.
  if (setupterm(term.c_str(), STDOUT_FILENO, &found) != OK || found != 1) {
    error = "unknown terminal type '" + term + "' (set TERM)";
    return false;
  }
  const char* cup = tigetstr("cup");
  // Tested before del_curterm, since cup points into the description freed there.
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup;
  del_curterm(cur_term);
  if (!addressable) {
    error = "the terminal type '" + term + "' cannot place the cursor; a full-screen terminal is needed";
    return false;
  }
  return true;
}

bool LoadTerminalDescription(const std::string& term) {
  int found = 0;
  return setupterm(term.c_str(), -1, &found) == OK && found == 1;
}

void UnloadTerminalDescription() {
  if (cur_term) del_curterm(cur_term);
}

namespace {
// The tputs callback receives only a character, so the target string reaches it through this
// pointer, which is set only while PaddedSequence runs.
std::string* g_padded = nullptr;
int AppendPadded(int ch) {
  g_padded->push_back(char(ch));
  return ch;
}
}  // namespace

std::string PaddedSequence(const char* sequence) {
  if (!sequence || sequence == reinterpret_cast<const char*>(-1) || !*sequence) return {};
  std::string out;
  g_padded = &out;
  tputs(sequence, 1, AppendPadded);
  g_padded = nullptr;
  return out;
}

}  // namespace korvane::platform::host
