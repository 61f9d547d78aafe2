/*
 * Translates text between code page 437 bytes and Unicode, with UTF-8 on the outside. Byte to
 * character is a direct index into kGlyphs, while the other way uses a map derived from that table
 * plus a few look-alikes. The string functions chain these steps: Utf8ToCp437 decodes and then
 * looks up each character, and Cp437ToUtf8 encodes the glyph of each byte.
 */
#include "pc/cp437.h"

#include <array>
#include <unordered_map>

namespace korvane::platform {
namespace {

// Indexed by the byte itself, so order and length matter. Bytes 0x01 to 0x1F and 0x7F give their
// pictures, not control codes, and byte 0 shows as a space.
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~',
    U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

const std::unordered_map<char32_t, int>& ReverseTable() {
  // Built on the first call and deliberately left allocated, so the map remains usable while other
  // static objects are destroyed at exit.
  static const auto* table = [] {
    auto* t = new std::unordered_map<char32_t, int>;
    // The loop stops at 1 because byte 0 also shows a space, and a space has to map back to 0x20.
    for (int b = 255; b >= 1; --b) (*t)[kGlyphs[b]] = b;  // lowest byte wins for duplicates
    (*t)[U' '] = 0x20;
    (*t)[U'\u00A0'] = 0xFF;
    // Look-alikes a terminal or an editor may give for the same glyphs.
    (*t)[U'\u03B2'] = 0xE1;  // beta for sharp s
    (*t)[U'\u2126'] = 0xEA;  // ohm sign for omega
    (*t)[U'\u2208'] = 0xEE;  // element-of for epsilon
    (*t)[U'\u00B5'] = 0xE6;
    return t;
  }();
  return *table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) { return kGlyphs[byte]; }

// Gives -1 for a character without a byte. Control characters fall through to the map and are not
// found there, so a line feed gives -1, while U+263A gives 1.
int UnicodeToCp437(char32_t ch) {
  if (ch < 0x80 && ch >= 0x20 && ch != 0x7F) return int(ch);
  const auto& t = ReverseTable();
  auto it = t.find(ch);
  return it == t.end() ? -1 : it->second;
}

std::string Utf8Encode(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += char(ch);
  } else if (ch < 0x800) {
    out += char(0xC0 | (ch >> 6));
    out += char(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+2588 becomes E2 96 88.
    out += char(0xE0 | (ch >> 12));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  } else {
    out += char(0xF0 | (ch >> 18));
    out += char(0x80 | ((ch >> 12) & 0x3F));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  }
  return out;
}

// Malformed input never stops the decoding; each byte that cannot start a complete sequence
// becomes U+FFFD.
std::u32string Utf8Decode(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes the lead announces; -1 marks a byte that cannot lead, such
    // as a stray continuation byte.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3 : -1;
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes.
    // For E2 96 88 the value grows from 0x2 to 0x96 to 0x2588.
    char32_t ch = extra <= 0 ? lead : char32_t(lead & (0x3F >> extra));
    // The last byte needed must lie within the text, which keeps the loop below from reading past
    // a sequence cut off at the end.
    bool ok = extra >= 0 && i + size_t(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      else ch = (ch << 6) | (next & 0x3F);
    }
    if (!ok) {
      out += U'\uFFFD';
      // Only one byte is skipped, so a good character right after a broken lead survives: E2 41
      // gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out += ch;
    i += size_t(extra) + 1;
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // The unsigned loop variable keeps bytes from 0x80 up from turning into negative indexes.
  for (unsigned char b : bytes) out += Utf8Encode(kGlyphs[b]);
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  for (char32_t ch : Utf8Decode(text)) {
    // Each decoded character yields exactly one byte. U+FFFD has no entry in the map, so malformed
    // input also ends up as '?'.
    const int b = UnicodeToCp437(ch);
    out += b < 0 ? '?' : char(b);
  }
  return out;
}

}  // namespace korvane::platform
