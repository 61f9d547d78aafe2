/*
 * Gathers the control strings and flags of the terminal description in use into one
 * TerminalStrings for the screen writer. Fixed sequences pass through PaddedSequence at once,
 * while those with parameters stay raw until the format function fills them in. A description must
 * already be loaded, because the lookups read the current terminal of the terminfo library.
 */
#include "host/terminal/terminal_strings.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <string>

#include "host/terminal/terminal_type.h"

namespace korvane::platform::host {
std::string Capability(const char* name) {
  // tigetstr gives null for an absent capability and (char*)-1 for a name that is no string
  // capability; neither may be read as text.
  char* s = tigetstr(const_cast<char*>(name));
  return s != nullptr && s != reinterpret_cast<char*>(-1) ? std::string(s) : std::string();
}

namespace {

std::string Padded(const char* sequence) { return PaddedSequence(sequence); }

}  // namespace

TerminalStrings DescriptionStrings() {
  TerminalStrings t;
  auto get = [](const char* name) { return Padded(Capability(name).c_str()); };
  // The parametrised ones stay as described; format expands them.
  t.cup = Capability("cup");
  t.hpa = Capability("hpa");
  t.cuf = Capability("cuf");
  t.vpa = Capability("vpa");
  t.cub = Capability("cub");
  t.cuu = Capability("cuu");
  t.cud = Capability("cud");
  t.cub1 = get("cub1");
  t.cuu1 = get("cuu1");
  t.smso = get("smso");
  t.rmso = get("rmso");
  t.setaf = Capability("setaf");
  t.setab = Capability("setab");
  t.setf = Capability("setf");
  t.setb = Capability("setb");
  t.cuf1 = get("cuf1");
  t.cr = get("cr");
  t.cud1 = get("cud1");
  t.clear = get("clear");
  t.el = get("el");
  t.sgr0 = get("sgr0");
  t.bold = get("bold");
  t.smul = get("smul");
  t.rmul = get("rmul");
  t.rev = get("rev");
  t.smacs = get("smacs");
  t.rmacs = get("rmacs");
  t.op = get("op");
  t.civis = get("civis");
  t.cnorm = get("cnorm");
  t.cvvis = get("cvvis");
  t.am = tigetflag(const_cast<char*>("am")) > 0;
  t.xenl = tigetflag(const_cast<char*>("xenl")) > 0;
  // Parameters go in first, because padding is worked out on the finished sequence.
  t.format = [](const std::string& cap, int a, int b) {
    return Padded(tiparm(cap.c_str(), a, b));
  };
  return t;
}

}  // namespace korvane::platform::host
