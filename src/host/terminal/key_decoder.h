// Turns what the terminal library reads (a character, or a key code) into the PC key text:
// "" for a key the PC would not give, one byte for an ordinary key, or character 0 and the
// scan code for an extended key.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace korvane::platform::host {

// Key codes of our own for sequences we register with the terminal library. They lie far
// above the codes it assigns itself (KEY_MAX and the run-time numbered extended keys) and
// within its 16-bit key table. A code kOwnKeyBase + s stands for the extended key of scan s.
inline constexpr int kOwnKeyBase = 0x6000;
inline constexpr int kOwnKeyCode(char scan_code) {
  return kOwnKeyBase + static_cast<unsigned char>(scan_code);
}
// The prefix "ESC [ <" of an SGR pointer report; the rest of the report follows as characters.
inline constexpr int kSgrMouseKey = kOwnKeyBase + 0x100;
// The prefix "ESC [ M" of a pointer report in the older form, read by us like the SGR one:
// the library's own reader of it waits for the rest without a time limit.
inline constexpr int kX10MouseKey = kOwnKeyBase + 0x101;
// The terminal gained ("ESC [ I") or lost ("ESC [ O") the focus (mode 1004).
inline constexpr int kFocusInKey = kOwnKeyBase + 0x102;
inline constexpr int kFocusOutKey = kOwnKeyBase + 0x103;

// A sequence some terminal (or tmux) sends for a key or a report, and the code we register
// it under. A report is no key: where the description binds its text to a key, the key keeps
// it, and where it binds it to the library's mouse reader, the text becomes ours.
struct ExtraSequence {
  std::string_view text;
  int code;
  bool report = false;
};
std::span<const ExtraSequence> ExtraSequences();

// What registering an extra sequence does, given the code the description binds its text to
// (0: none): define it under our code, read the bound code as ours, or leave it as it is.
enum class Claim { kDefine, kAlias, kLeave };
Claim ClaimFor(const ExtraSequence& sequence, int bound);

// Modified keys that terminfo describes by capability name and the library numbers at run
// time (kLFT5 for Ctrl+Left ...): looked up by name, then taken as our own code.
struct NamedKey {
  const char* capability;
  int code;
};
std::span<const NamedKey> NamedKeys();

// A key code (KEY_* or one of our own codes).
std::string DecodeKeyCode(int code);
// A character: control characters as the PC gives them, the rest as its code page 437 byte.
std::string DecodeCharacter(char32_t ch);

}  // namespace korvane::platform::host
