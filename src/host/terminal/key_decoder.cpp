/*
 * Holds the tables of escape sequences to bind, decides how each fits with an existing binding,
 * and decodes key codes and characters to PC key text. Keys in the tables get a code built from
 * their scan code, which DecodeKeyCode later takes apart again. Library codes reach the same texts
 * through a switch, so a key reads alike whichever way it was bound. An empty result means no key.
 */
#include "host/terminal/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <array>

#include "pc/cp437.h"
#include "pc/keyboard.h"

namespace korvane::platform::host {
namespace {

static_assert(kOwnKeyBase > KEY_MAX + 0x1000, "own codes must stay clear of the library's");
static_assert(kFocusOutKey < 0x10000, "the library keeps key codes in 16 bits");

// The scan code is widened as an unsigned byte: 0x85 gives 0x6085, where a signed char would give
// 0x5F85, below the range DecodeKeyCode accepts.
constexpr int Own(char scan_code) { return kOwnKeyCode(scan_code); }

// Forms seen from xterm, rxvt, the Linux console, VT220 emulations and tmux. A sequence the
// terminal description already binds keeps its binding; its code is then read as ours.
constexpr std::array kExtraSequences = {
    ExtraSequence{"\033[1~", Own(scan::kHome)},     ExtraSequence{"\033[7~", Own(scan::kHome)},
    ExtraSequence{"\033[H", Own(scan::kHome)},      ExtraSequence{"\033OH", Own(scan::kHome)},
    ExtraSequence{"\033[4~", Own(scan::kEnd)},      ExtraSequence{"\033[8~", Own(scan::kEnd)},
    ExtraSequence{"\033[F", Own(scan::kEnd)},       ExtraSequence{"\033OF", Own(scan::kEnd)},
    ExtraSequence{"\033[1;5D", Own(scan::kCtrlLeft)}, ExtraSequence{"\033O5D", Own(scan::kCtrlLeft)},
    ExtraSequence{"\033Od", Own(scan::kCtrlLeft)},
    ExtraSequence{"\033[1;5C", Own(scan::kCtrlRight)}, ExtraSequence{"\033O5C", Own(scan::kCtrlRight)},
    ExtraSequence{"\033Oc", Own(scan::kCtrlRight)},
    ExtraSequence{"\033[A", Own(scan::kUp)},        ExtraSequence{"\033OA", Own(scan::kUp)},
    ExtraSequence{"\033[B", Own(scan::kDown)},      ExtraSequence{"\033OB", Own(scan::kDown)},
    ExtraSequence{"\033[C", Own(scan::kRight)},     ExtraSequence{"\033OC", Own(scan::kRight)},
    ExtraSequence{"\033[D", Own(scan::kLeft)},      ExtraSequence{"\033OD", Own(scan::kLeft)},
    ExtraSequence{"\033[2~", Own(scan::kIns)},      ExtraSequence{"\033[3~", Own(scan::kDel)},
    ExtraSequence{"\033[5~", Own(scan::kPgUp)},     ExtraSequence{"\033[6~", Own(scan::kPgDn)},
    ExtraSequence{"\033OP", Own(scan::kF1)},        ExtraSequence{"\033OQ", Own(scan::kF2)},
    ExtraSequence{"\033OR", Own(scan::kF3)},        ExtraSequence{"\033OS", Own(scan::kF4)},
    ExtraSequence{"\033[11~", Own(scan::kF1)},      ExtraSequence{"\033[12~", Own(scan::kF2)},
    ExtraSequence{"\033[13~", Own(scan::kF3)},      ExtraSequence{"\033[14~", Own(scan::kF4)},
    ExtraSequence{"\033[[A", Own(scan::kF1)},       ExtraSequence{"\033[[B", Own(scan::kF2)},
    ExtraSequence{"\033[[C", Own(scan::kF3)},       ExtraSequence{"\033[[D", Own(scan::kF4)},
    ExtraSequence{"\033[[E", Own(scan::kF5)},
    ExtraSequence{"\033[15~", Own(scan::kF5)},     ExtraSequence{"\033[17~", Own(scan::kF6)},
    ExtraSequence{"\033[18~", Own(scan::kF7)},     ExtraSequence{"\033[19~", Own(scan::kF8)},
    ExtraSequence{"\033[20~", Own(scan::kF9)},     ExtraSequence{"\033[21~", Own(scan::kF10)},
    ExtraSequence{"\033[<", kSgrMouseKey, true},    ExtraSequence{"\033[M", kX10MouseKey, true},
    ExtraSequence{"\033[I", kFocusInKey, true},     ExtraSequence{"\033[O", kFocusOutKey, true},
};

// These have no fixed text here: the sequence is looked up in the terminal description at
// registration.
constexpr std::array kNamedKeys = {
    NamedKey{"kLFT5", Own(scan::kCtrlLeft)},
    NamedKey{"kRIT5", Own(scan::kCtrlRight)},
};

}  // namespace

std::span<const ExtraSequence> ExtraSequences() { return kExtraSequences; }
std::span<const NamedKey> NamedKeys() { return kNamedKeys; }

// A bound of 0 is free to define; a negative one is left alone, for reports and keys alike. ESC [
// M bound to KEY_MOUSE is redefined as ours, but bound to an ordinary key it stays. ESC [ 1 ~
// bound to KEY_FIND gives an alias, so that KEY_FIND is read as our Home code. A key already bound
// to our own code needs nothing.
Claim ClaimFor(const ExtraSequence& sequence, int bound) {
  if (bound == 0) return Claim::kDefine;
  if (sequence.report) return bound == KEY_MOUSE ? Claim::kDefine : Claim::kLeave;
  return bound > 0 && bound != sequence.code ? Claim::kAlias : Claim::kLeave;
}

std::string DecodeKeyCode(int code) {
  // Only the 256 scan codes are undone here: 0x6048 gives scan 0x48. The pointer and focus codes
  // start at 0x6100 and would fall through to the empty result.
  if (code >= kOwnKeyBase && code < kOwnKeyBase + 0x100) return ExtendedKey(char(code - kOwnKeyBase));
  // F1 to F10 have consecutive scan codes, so F3 is kF1 + 2; F11 and F12 do not follow on and are
  // listed apart.
  if (code >= KEY_F(1) && code <= KEY_F(10)) return ExtendedKey(char(scan::kF1 + (code - KEY_F(1))));
  switch (code) {
    case KEY_F(11): return ExtendedKey(scan::kF11);
    case KEY_F(12): return ExtendedKey(scan::kF12);
    case KEY_UP: return ExtendedKey(scan::kUp);
    case KEY_DOWN: return ExtendedKey(scan::kDown);
    case KEY_LEFT: return ExtendedKey(scan::kLeft);
    case KEY_RIGHT: return ExtendedKey(scan::kRight);
    case KEY_HOME:
    case KEY_A1:  // keypad upper left
    case KEY_FIND:  // VT220 keypad "Find", where the PC has Home
      return ExtendedKey(scan::kHome);
    case KEY_END:
    case KEY_C1:  // keypad lower left
    case KEY_SELECT:  // VT220 keypad "Select", where the PC has End
    case KEY_LL:
      return ExtendedKey(scan::kEnd);
    case KEY_PPAGE:
    case KEY_A3:
      return ExtendedKey(scan::kPgUp);
    case KEY_NPAGE:
    case KEY_C3:
      return ExtendedKey(scan::kPgDn);
    case KEY_IC: return ExtendedKey(scan::kIns);
    case KEY_DC: return ExtendedKey(scan::kDel);
    case KEY_BTAB: return ExtendedKey(0x0F);  // Shift+Tab
    case KEY_ENTER: return "\r";
    case KEY_BACKSPACE: return "\b";
    default: return "";
  }
}

std::string DecodeCharacter(char32_t ch) {
  if (ch == '\n' || ch == '\r') return "\r";
  if (ch == 0x7F || ch == '\b') return "\b";
  // A lone zero byte would also look like the start of an extended key.
  if (ch == 0) return "";  // Ctrl+Space: no ASCII key on the PC
  if (ch < 0x20) return std::string(1, char(ch));  // Ctrl+A..Z, Tab, Esc and Ctrl+\ ] ^ _
  const int byte = UnicodeToCp437(ch);
  // A character outside code page 437 gives no key rather than a wrong one.
  if (byte < 0) return "";
  return std::string(1, char(byte));
}

}  // namespace korvane::platform::host
