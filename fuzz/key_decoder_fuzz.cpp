// The key path on any characters and key codes: the escape filter passes on only characters
// it was given, in their order, and every decoded key is a PC key text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pc/cp437.h"
#include "host/terminal/escape_filter.h"
#include "host/terminal/key_decoder.h"

using namespace korvane::platform;
using namespace korvane::platform::host;

namespace {
// "" (no key), one byte, or 0 and a scan code.
void CheckKeyText(const std::string& key) {
  if (key.size() > 2) std::abort();
  if (key.size() == 2 && key[0] != '\0') std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An input of odd length is read as inside GNU screen, where Esc comes with the next key.
  EscapeFilter filter(/*esc_comes_with_next_key=*/size % 2 == 1);
  std::u32string given, passed;
  // Input in records: 0xFF and two bytes is a key code from the library, 0xFE the end of
  // what was readable, anything else a character (UTF-8 decoded below).
  std::string characters;
  const auto flush_characters = [&] {
    for (const char32_t ch : Utf8Decode(characters)) {
      given += ch;
      filter.Feed(ch, passed);
    }
    characters.clear();
  };
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && i + 2 < size) {
      flush_characters();
      const int code = data[i + 1] | (data[i + 2] << 8);
      filter.Interrupt(passed);
      CheckKeyText(DecodeKeyCode(code));
      i += 2;
    } else if (data[i] == 0xFE) {
      flush_characters();
      filter.EndOfInput(passed);
    } else {
      characters += char(data[i]);
    }
  }
  flush_characters();
  filter.EndOfInput(passed);
  // What passes is a subsequence of what was given.
  std::size_t at = 0;
  for (const char32_t ch : passed) {
    while (at < given.size() && given[at] != ch) ++at;
    if (at == given.size()) std::abort();
    ++at;
    CheckKeyText(DecodeCharacter(ch));
  }
  return 0;
}
