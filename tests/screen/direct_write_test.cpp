/*
 * Checks how colours are packed into an attribute byte and how text is stored straight into video
 * memory. Most tests write to a simulated PC and read the cells back, often over a painted pattern
 * so that any stray write shows. The plain and the synced writer are held to the same stored cells
 * and differ only in the time they take on a colour adapter.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/attr.h"
#include "screen/direct_write.h"
#include "screen/paint.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

using screen::WriteText;
using screen::WriteTextSynced;

TEST(ScreenAttr, MakeAttrFoldsBackgroundAndTakesBlinkFromBit4) {
  struct Case {
    int fg, bg;
    uint8_t attr;
  };
  // Blink is bit 4 of the foreground: 29 = 16 + 13 gives 0x80 + 0x10 + 0x0D = 0x9D. The background
  // keeps three bits, so 9 becomes 1, and bit 5 of the foreground is dropped, so 47 gives 0x0F.
  for (const Case& c : {Case{14, 1, 0x1E}, Case{15, 4, 0x4F}, Case{29, 1, 0x9D}, Case{7, 9, 0x17},
                        Case{13, 15, 0x7D}, Case{47, 0, 0x0F}, Case{63, 0, 0x8F}}) {
    EXPECT_EQ(screen::MakeAttr(c.fg, c.bg), c.attr) << c.fg << ", " << c.bg;
  }
}

TEST(ScreenWrite, EmptyTextChangesNothing) {
  testing::TestPc t;
  testing::PaintPattern(t.pc->video);
  const std::string before = testing::DumpPage(t.pc->video);
  WriteText(*t.ctx, "", 5, 5, 0x1E, 0);
  WriteTextSynced(*t.ctx, "", 5, 5, 0x1E, 0);
  EXPECT_EQ(testing::DumpPage(t.pc->video), before);
}

TEST(ScreenWrite, TextPastColumn80GoesOnInTheNextRow) {
  testing::TestPc t;
  testing::PaintPattern(t.pc->video);
  // Read before the write: 85 characters fill row 1 and five cells of row 2, so column 6 is the
  // first that must not change.
  const platform::Cell untouched = t.pc->video.GetCell(0, 2, 6);
  std::string text;
  for (int i = 0; i < 85; ++i) text += char('A' + i % 26);
  WriteText(*t.ctx, text, 1, 1, 0x4F, 0);
  EXPECT_EQ(t.Text(1) + t.Text(2, 1, 5), text);
  EXPECT_EQ(t.Attr(1, 80), 0x4F);
  EXPECT_EQ(t.Attr(2, 5), 0x4F);
  EXPECT_EQ(t.pc->video.GetCell(0, 2, 6), untouched);
}

TEST(ScreenWrite, StoresControlCodesAsGlyphsAndLeavesTheCursor) {
  testing::TestPc t;
  t.pc->bios.Locate(7, 3);
  // The length is needed because the text starts with a zero byte, at which a plain C string would
  // end.
  const std::string codes("\x00\x07\x0A\x0D\x1B\xFF", 6);
  WriteText(*t.ctx, codes, 3, 10, 0x11E, 0);  // only the low byte of the attribute counts
  EXPECT_EQ(t.Text(3, 10, 15), codes);
  for (int c = 10; c <= 15; ++c) EXPECT_EQ(t.Attr(3, c), 0x1E);
  EXPECT_EQ(t.pc->bios.cursor(0).row, 7);
  EXPECT_EQ(t.pc->bios.cursor(0).column, 3);
}

TEST(ScreenWrite, ColourPagesAreSeparateAndMonochromeHasOnlyPage0) {
  testing::TestPc colour;
  WriteText(*colour.ctx, "Hi", 4, 4, 0x07, 2);
  EXPECT_EQ(colour.Text(4, 4, 5, 2), "Hi");
  EXPECT_EQ(colour.Text(4, 4, 5, 0), "  ");

  testing::TestPc mono(testing::Adapter(true));
  WriteText(*mono.ctx, "Hi", 4, 4, 0x07, 2);
  WriteTextSynced(*mono.ctx, "Yo", 5, 4, 0x07, 1);
  EXPECT_EQ(mono.Text(4, 4, 5, 0), "Hi");
  EXPECT_EQ(mono.Text(5, 4, 5, 0), "Yo");
}

// Row 25 has room for 80 of the 300 characters, and the rest would run on towards page 1. Rows
// 1000 and -1000 try the same from far beyond both ends.
TEST(ScreenWrite, ATextRunningOffTheBottomStaysInsideItsPage) {
  testing::TestPc t;
  testing::PaintPattern(t.pc->video, 1);
  const std::string page1 = testing::DumpPage(t.pc->video, 1);
  WriteText(*t.ctx, std::string(300, 'Z'), 25, 1, 0x70, 0);
  WriteText(*t.ctx, std::string(300, 'Z'), 1000, 1, 0x70, 0);
  WriteText(*t.ctx, std::string(300, 'Z'), -1000, 1, 0x70, 0);
  EXPECT_EQ(t.Text(25), std::string(80, 'Z'));
  EXPECT_EQ(testing::DumpPage(t.pc->video, 1), page1);
}

TEST(ScreenWrite, SyncedWriteStoresTheSameAndPacesOnlyOnAColourAdapter) {
  const std::string text(200, '\xDB');
  for (bool mono : {false, true}) {
    testing::TestPc plain(testing::Adapter(mono));
    testing::TestPc synced(testing::Adapter(mono));
    WriteText(*plain.ctx, text, 3, 1, 0x2A, 0);
    WriteTextSynced(*synced.ctx, text, 3, 1, 0x2A, 0);
    EXPECT_EQ(testing::DumpPage(synced.pc->video), testing::DumpPage(plain.pc->video));
    EXPECT_EQ(plain.clock.slept_microseconds(), 0);
    if (mono)
      EXPECT_EQ(synced.clock.slept_microseconds(), 0);
    else
      EXPECT_GT(synced.clock.slept_microseconds(), 0);
  }
}

}  // namespace
}  // namespace korvane
