// Code page 437: the glyph of every byte, and back from Unicode.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::platform {

// The Unicode character shown for a byte (0 is a blank cell, 20 hex a blank, 255 a blank glyph).
char32_t Cp437ToUnicode(uint8_t byte);
// The byte whose glyph is this character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t ch);

std::string Utf8Encode(char32_t ch);
// Decodes a whole UTF-8 text; malformed bytes give U+FFFD.
std::u32string Utf8Decode(std::string_view text);

// A text of code page 437 bytes as UTF-8, and back (characters without a byte become '?').
std::string Cp437ToUtf8(std::string_view bytes);
std::string Utf8ToCp437(std::string_view text);

}  // namespace korvane::platform
