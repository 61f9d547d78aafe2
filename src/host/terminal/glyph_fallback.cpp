/*
 * Looks up replacements for code page 437 glyphs in fixed tables indexed by byte, and builds a
 * 256-entry table that prefers the locale's own single byte and falls back to the plain character.
 */
#include "host/terminal/glyph_fallback.h"

#include <climits>
#include <cwchar>
#include <string_view>

#include "pc/cp437.h"

namespace korvane::platform::host {
namespace {

constexpr uint8_t kFirstBox = 0xB0, kLastBox = 0xDF;

// 0xB0 .. 0xDF: shades, lines and corners, then the blocks (the half blocks have none).
constexpr std::string_view kLineKeys{
    "haaxuuukkuxkjjjk"          // B0-BF
    "mvwtqnttmlvwtqnv"          // C0-CF
    "vwwmmllnnjl0\0\0\0\0",      // D0-DF
    48};
// The explicit length 48 keeps the trailing zeros, at which a plain C string would end; they make
// 0xDC..0xDF answer 0.
static_assert(kLineKeys.size() == kLastBox - kFirstBox + 1);

// Stand-ins for 0x01..0x1F and 0x7F..0xFF, in order (0x20..0x7E stand for themselves).
constexpr std::string_view kLowStandIns = "oOHDCSoooomfdd*><|!PS-|^v><L-^v";
constexpr std::string_view kHighStandIns =
    "^"                                   // 7F
    "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf"  // 80-9F
    "aiounNao?--%%!<>"                    // A0-AF
    ":%#|++++++|+++++" "++++-++++++++-++"  // B0-CF
    "+++++++++++#_##\""                   // D0-DF
    "aBGpSsutFOOd8fen" "=+><||/~o..vn2# ";  // E0-FF
static_assert(kLowStandIns.size() == 0x1F);
static_assert(kHighStandIns.size() == 0x100 - 0x7F);

}  // namespace

char LineDrawingKey(uint8_t cp437) {
  if (cp437 < kFirstBox || cp437 > kLastBox) return 0;
  return kLineKeys[cp437 - kFirstBox];
}

char PlainStandIn(uint8_t cp437) {
  if (cp437 == 0) return ' ';
  // Zero has no entry in the table, so 0x03 reads index 2, 'H'.
  if (cp437 < 0x20) return kLowStandIns[cp437 - 1];
  if (cp437 < 0x7F) return char(cp437);
  return kHighStandIns[cp437 - 0x7F];
}

int LocaleByte(char32_t ch) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t n = std::wcrtomb(bytes, wchar_t(ch), &state);
  if (n != 1) return -1;
  // Unsigned, because a byte of 0x80 or more could otherwise turn negative and look like a
  // failure.
  return static_cast<unsigned char>(bytes[0]);
}

std::array<std::string, 256> PlainGlyphBytes() {
  std::array<std::string, 256> out;
  for (int b = 0; b < 256; ++b) {
    const char32_t glyph = Cp437ToUnicode(uint8_t(b));
    // Control codes are kept from LocaleByte, which could pass them as one byte for the terminal
    // to act on.
    const int byte = glyph >= 0x20 ? LocaleByte(glyph) : -1;
    out[std::size_t(b)] = byte >= 0 ? std::string(1, char(byte)) : std::string(1, PlainStandIn(uint8_t(b)));
  }
  return out;
}

}  // namespace korvane::platform::host
