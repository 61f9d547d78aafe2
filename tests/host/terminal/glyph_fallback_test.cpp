#include "host/terminal/glyph_fallback.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "pc/cp437.h"
#include "host/terminal/final_screen.h"

namespace korvane::platform::host {
namespace {

// Every glyph has a stand-in a terminal of any encoding can show: printable ASCII, blank only
// for the blank glyphs, ASCII itself unchanged.
TEST(GlyphFallback, EveryGlyphHasAVisibleAsciiStandIn) {
  for (int b = 0; b < 256; ++b) {
    const char c = PlainStandIn(uint8_t(b));
    EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << std::hex << b;
    const bool blank_glyph = b == 0 || b == 0x20 || b == 0xFF;
    EXPECT_EQ(c == ' ', blank_glyph) << std::hex << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(c, char(b));
    }
  }
}

TEST(GlyphFallback, SuitsAndFramesStandInForWhatTheyAre) {
  const struct {
    uint8_t glyph;
    char stand_in;
    // The letter that selects the shape in the VT100 line-drawing set. That set has single lines
    // only, so double and mixed frames share its letters: 0xDA and 0xC9 both give 'l'.
    char line_key;  // 0: none
  } cases[] = {
      {0x03, 'H', 0},   {0x04, 'D', 0},   {0x05, 'C', 0},   {0x06, 'S', 0},
      {0xC4, '-', 'q'}, {0xCD, '-', 'q'}, {0xB3, '|', 'x'}, {0xBA, '|', 'x'},
      {0xDA, '+', 'l'}, {0xC9, '+', 'l'}, {0xD6, '+', 'l'}, {0xD5, '+', 'l'},  // upper left
      {0xBF, '+', 'k'}, {0xBB, '+', 'k'}, {0xB7, '+', 'k'}, {0xB8, '+', 'k'},  // upper right
      {0xC0, '+', 'm'}, {0xC8, '+', 'm'}, {0xD3, '+', 'm'}, {0xD4, '+', 'm'},  // lower left
      {0xD9, '+', 'j'}, {0xBC, '+', 'j'}, {0xBD, '+', 'j'}, {0xBE, '+', 'j'},  // lower right
      {0xC3, '+', 't'}, {0xCC, '+', 't'}, {0xB4, '+', 'u'}, {0xB9, '+', 'u'},
      {0xC2, '+', 'w'}, {0xD1, '+', 'w'}, {0xC1, '+', 'v'}, {0xD0, '+', 'v'},
      {0xC5, '+', 'n'}, {0xCE, '+', 'n'}, {0xD8, '+', 'n'}, {0xD7, '+', 'n'},
      {0xDB, '#', '0'}, {0xB1, '%', 'a'}, {0xB0, ':', 'h'}, {0xDF, '"', 0},
      {0x82, 'e', 0},   {'A', 'A', 0},    {0x20, ' ', 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainStandIn(c.glyph), c.stand_in) << std::hex << int(c.glyph);
    EXPECT_EQ(LineDrawingKey(c.glyph), c.line_key) << std::hex << int(c.glyph);
  }
}

TEST(GlyphFallback, OnlyGlyphsOfOneByteInTheLocaleAreWrittenAsThemselves) {
  // Copied into a string because a later setlocale call may overwrite the text the pointer refers
  // to.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_EQ(LocaleByte(U'A'), 'A');
  EXPECT_EQ(LocaleByte(U'\u2665'), -1);
  const std::array<std::string, 256> plain = PlainGlyphBytes();
  EXPECT_EQ(plain[0x03], "H");
  EXPECT_EQ(plain[0xC9], "+");
  EXPECT_EQ(plain['K'], "K");
  // Not every system has this locale, so the check runs only where the switch succeeds.
  if (std::setlocale(LC_CTYPE, "C.UTF-8")) {
    EXPECT_EQ(LocaleByte(U'\u00e9'), -1) << "two bytes in UTF-8";
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow. The
  // table built above holds its own strings and stays as it was.
  std::setlocale(LC_CTYPE, saved.c_str());

  // The final screen left for the shell takes the same bytes.
  Frame f;
  f.cells[0] = Cell{0x03, 0x07};
  f.cells[1] = Cell{0xCD, 0x07};
  EXPECT_NE(FinalScreenText(f, 256, &plain).find("H-\033[0m"), std::string::npos);
  EXPECT_NE(FinalScreenText(f, 256).find("\u2665\u2550"), std::string::npos);
}

}  // namespace
}  // namespace korvane::platform::host
