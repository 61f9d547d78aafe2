// What a terminal whose locale cannot show every code page 437 glyph is given instead: frames
// and boxes in the terminal's own line-drawing set, every other glyph the locale lacks as a
// plain character that still reads (suits by their initials), so that cards stay readable.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace korvane::platform::host {

// The line-drawing key (in the terminal description's acsc terms: 'q' a horizontal line, 'x'
// a vertical one, 'l' 'k' 'm' 'j' the corners, 't' 'u' 'v' 'w' the tees, 'n' the cross, 'a'
// 'h' '0' shades and the block) of a frame, box or shade glyph; 0 for other glyphs. Double
// and mixed lines take the single line of the same shape.
char LineDrawingKey(uint8_t cp437);

// A printable ASCII stand-in for a glyph: box corners and crossings '+', lines '-' and '|',
// suits 'C' 'D' 'H' 'S', letters without their accents. Blank glyphs stay blank; ASCII stays
// itself.
char PlainStandIn(uint8_t cp437);

// The glyph's one byte in the current locale's encoding, or -1 when it has none of one byte
// (a multi-byte character may take two cells in such a terminal).
int LocaleByte(char32_t ch);

// What each byte is shown as where the locale is not UTF-8: the bytes to write for it.
std::array<std::string, 256> PlainGlyphBytes();

}  // namespace korvane::platform::host
