// Attribute bytes: foreground in bits 0-3, background in bits 4-6, blink in bit 7.
#pragma once
#include <cstdint>

namespace korvane::screen {

// ((bg AND 7) x 16) OR ((fg AND 16) x 8) OR (fg AND 15).
uint8_t MakeAttr(int fg, int bg);

}  // namespace korvane::screen
