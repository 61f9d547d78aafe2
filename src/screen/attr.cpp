#include "screen/attr.h"

namespace korvane::screen {

uint8_t MakeAttr(int fg, int bg) {
  // Background 8..15 folds onto 0..7; foreground bit 4 becomes the blink bit.
  return uint8_t(((bg & 7) * 16) | ((fg & 16) * 8) | (fg & 15));
}

}  // namespace korvane::screen
