/*
 * Checks how LookOf turns a CGA attribute byte into what a terminal cell shows. The low four bits
 * are the foreground, the next three the background and the top bit blinking. The colour count and
 * the monochrome flag choose between cube entries, the eight ANSI colours with bold, and
 * attributes without colours. The blink phase and the pointer then alter that look.
 */
#include "host/terminal/palette.h"

#include <gtest/gtest.h>

namespace korvane::platform::host {
namespace {

constexpr bool kOn = true, kOff = false;

TEST(HostPalette, CgaColoursUseFixedCubeEntriesWith256Colours) {
  // CGA 0..15 as foreground over black, and 0..7 as background under white.
  const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};
  // Cube entries are 16 + 36r + 6g + b with levels 0 to 5: colour 6, brown, is 16 + 108 + 6 = 130.
  // Bright colours have entries of their own, so bold stays off.
  for (int cga = 0; cga < 16; ++cga) {
    const CellLook look = LookOf(uint8_t(cga), false, 256, kOn);
    EXPECT_EQ(look.fg, expected[cga]) << "fg " << cga;
    EXPECT_EQ(look.bg, 16) << "fg " << cga;
    EXPECT_FALSE(look.bold) << "fg " << cga;
  }
  // Backgrounds stop at 7 because the next bit up means blinking.
  for (int cga = 0; cga < 8; ++cga)
    EXPECT_EQ(LookOf(uint8_t(cga << 4 | 0x0F), false, 256, kOn).bg, expected[cga]) << "bg " << cga;
}

TEST(HostPalette, FewerColoursUseAnsiEightAndBoldForBright) {
  // CGA has blue as 1 and red as 4, ANSI the reverse, so those bits change places. In 0x1E the
  // foreground 14 is bright 6, giving 3 with bold, and background 1 gives 4.
  const struct {
    uint8_t attr;
    int fg, bg;
    bool bold;
  } cases[] = {
      {0x07, 7, 0, false}, {0x1E, 3, 4, true}, {0x4F, 7, 1, true}, {0x08, 0, 0, true},
      {0x2C, 1, 2, true},  {0x35, 5, 6, false}, {0x61, 4, 3, false},
  };
  // 88 colours are treated like 8, since the fixed cube entries belong to the 256-colour palette.
  for (int colours : {8, 16, 88}) {
    for (const auto& c : cases) {
      const CellLook look = LookOf(c.attr, false, colours, kOn);
      EXPECT_EQ(look.fg, c.fg) << std::hex << int(c.attr) << " with " << std::dec << colours;
      EXPECT_EQ(look.bg, c.bg) << std::hex << int(c.attr) << " with " << std::dec << colours;
      EXPECT_EQ(look.bold, c.bold) << std::hex << int(c.attr) << " with " << std::dec << colours;
    }
  }
}

TEST(HostPalette, MonochromeShowsOnlyWhatTheDisplayShows) {
  const struct {
    uint8_t attr;
    bool reverse, underline, bold, hidden, blinks;
  } cases[] = {
      {0x07, false, false, false, false, false},  // normal
      {0x17, false, false, false, false, false},  // other backgrounds are normal too
      {0x70, true, false, false, false, false},   // reverse video
      {0x7F, true, false, true, false, false},
      {0x71, true, false, false, false, false},   // reverse, not underlined
      {0x01, false, true, false, false, false},   // underline
      {0x09, false, true, true, false, false},
      {0x0F, false, false, true, false, false},   // intense
      {0x00, false, false, false, true, false},   // invisible
      {0x08, false, false, true, true, false},
      {0x80, false, false, false, true, false},   // invisible does not blink
      {0x87, false, false, false, false, true},
      {0xF0, true, false, false, false, true},
  };
  for (const auto& c : cases) {
    // The 256 has no effect here: monochrome leaves both colours at -1, the terminal's default.
    const CellLook look = LookOf(c.attr, true, 256, kOn);
    EXPECT_EQ(look.fg, -1) << std::hex << int(c.attr);
    EXPECT_EQ(look.bg, -1) << std::hex << int(c.attr);
    EXPECT_EQ(look.reverse, c.reverse) << std::hex << int(c.attr);
    EXPECT_EQ(look.underline, c.underline) << std::hex << int(c.attr);
    EXPECT_EQ(look.bold, c.bold) << std::hex << int(c.attr);
    EXPECT_EQ(look.hidden, c.hidden) << std::hex << int(c.attr);
    EXPECT_EQ(look.blinks, c.blinks) << std::hex << int(c.attr);
  }
  // A terminal without colours shows a colour frame by the same rules.
  EXPECT_TRUE(LookOf(0x70, false, 0, kOn).reverse);
  EXPECT_EQ(LookOf(0x1E, false, 0, kOn).fg, -1);
}

TEST(HostPalette, BlinkingCellsShowTheirBackgroundInTheOffPhase) {
  EXPECT_EQ(LookOf(0x9E, false, 256, kOn), (CellLook{227, 19, false, false, false, false, true}));
  // In the off phase the glyph takes the background's colour, 19 on 19.
  EXPECT_EQ(LookOf(0x9E, false, 256, kOff), (CellLook{19, 19, false, false, false, false, true}));
  // Bold goes as well, since a terminal may draw bold 4 brighter than the background 4 and so show
  // the glyph.
  EXPECT_EQ(LookOf(0x9E, false, 8, kOff), (CellLook{4, 4, false, false, false, false, true}));
  EXPECT_EQ(LookOf(0x1E, false, 256, kOff), LookOf(0x1E, false, 256, kOn));
  // Without colours to make equal, monochrome hides the glyph by attribute.
  EXPECT_TRUE(LookOf(0x87, true, 256, kOff).hidden);
  const CellLook reverse_off = LookOf(0xF0, true, 256, kOff);
  EXPECT_TRUE(reverse_off.hidden);
  EXPECT_TRUE(reverse_off.reverse);  // the block stays, the glyph goes
}

TEST(HostPalette, PointerCellHasItsColoursInverted) {
  EXPECT_EQ(LookOf(0x1E, false, 256, kOn, true).fg, 19);
  EXPECT_EQ(LookOf(0x1E, false, 256, kOn, true).bg, 227);
  const CellLook ansi = LookOf(0x1E, false, 8, kOn, true);
  // The swap drops bold, which belonged to the yellow that is now the background.
  EXPECT_EQ(ansi.fg, 4);
  EXPECT_EQ(ansi.bg, 3);
  EXPECT_FALSE(ansi.bold);
  // Black on black would stay invisible if merely swapped.
  const CellLook blank = LookOf(0x00, false, 256, kOn, true);
  // Both colours become light grey, 145, so the pointer is a solid block.
  EXPECT_EQ(blank.fg, 145);
  EXPECT_EQ(blank.bg, 145);
  // Monochrome flips reverse instead: a normal cell gains it, a reversed one loses it.
  EXPECT_TRUE(LookOf(0x07, true, 256, kOn, true).reverse);
  EXPECT_FALSE(LookOf(0x70, true, 256, kOn, true).reverse);
  EXPECT_TRUE(LookOf(0x00, true, 256, kOn, true).reverse);  // shows on an invisible cell
}

}  // namespace
}  // namespace korvane::platform::host
