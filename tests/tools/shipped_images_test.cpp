// The seven data files as the build puts them in the game directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "dos/dos_files.h"
#include "pc/memory_image.h"
#include "imgtool/screen_source.h"
#include "pc/video_memory.h"

namespace korvane::platform {
namespace {

// The names the program asks for, spelt as it spells them.
const char* const kDataFiles[] = {"Korvane.img", "Korvmono.img", "Help1.", "Help2.",
                                  "Help3.",      "Help4.",       "Help5."};
const char* const kGameNames[] = {"Klondike", "Castle", "Calculation", "Nestor", "Storehouse"};

std::vector<unsigned char> ReadDataFile(const std::string& dos_name) {
  const auto path = GameDirectory::Resolve(KORVANE_DATA_DIR, dos_name);
  if (!path) return {};
  std::ifstream in(*path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
}

ScreenPage LoadPage(const std::string& dos_name) {
  ScreenPage page;
  const std::string why = ScreenFromImage(ReadDataFile(dos_name), page);
  EXPECT_EQ(why, "") << dos_name;
  return page;
}

Cell At(const ScreenPage& page, int row, int column) {
  return page.cells[size_t((row - 1) * kColumns + (column - 1))];
}

// A cell as "character/attribute" in hex, for messages.
std::string Hex(Cell cell) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X/%02X", cell.ch, cell.attr);
  return text;
}

std::string RowText(const ScreenPage& page, int row) {
  std::string bytes;
  for (int c = 1; c <= kColumns; ++c) bytes += char(At(page, row, c).ch);
  return Cp437ToUtf8(bytes);
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(ShippedImages, AreWholeScreensForPageZeroThatRoundTripThroughTheSourceForm) {
  for (const char* name : kDataFiles) {
    SCOPED_TRACE(name);
    const std::vector<unsigned char> bytes = ReadDataFile(name);
    ASSERT_EQ(bytes.size(), 4007u) << "missing from " << KORVANE_DATA_DIR << " or the wrong size";
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 1, bytes.begin() + 7),
              (std::vector<unsigned char>{0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F}));
    VideoMemory video;
    EXPECT_EQ(LoadMemoryImage(video, bytes, 0), "");
    EXPECT_EQ(video.ReadByte(0, 3999), bytes[4006]);

    ScreenPage page;
    ASSERT_EQ(ScreenFromImage(bytes, page), "");
    ScreenPage reread;
    SourceError error;
    ASSERT_TRUE(ParseScreenSource(FormatScreenSource(page), reread, error)) << error.message;
    EXPECT_EQ(ScreenImageBytes(reread), bytes);
  }
}

TEST(ShippedImages, BackgroundsLeaveTheMenusAPlainTableAndFrameTheToggleLabels) {
  struct Case {
    const char* name;
    int label_background;  // the background of the toggle labels the program writes
  } cases[] = {{"Korvane.img", 1}, {"Korvmono.img", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenPage page = LoadPage(c.name);
    // The main menu with its shadow, and the game menu's saved window: one blank cell
    // throughout, so no stray picture shows round or under a menu's shadow.
    const Cell table = At(page, 8, 30);
    EXPECT_TRUE(table.ch == 0x20 || table.ch == 0x00 || table.ch == 0xFF) << int(table.ch);
    struct Rect { int top, left, bottom, right; } menus[] = {{8, 30, 16, 56}, {12, 37, 18, 63}};
    for (const Rect& r : menus)
      for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col)
          EXPECT_EQ(Hex(At(page, row, col)), Hex(table)) << "row " << row << ", column " << col;
    // The labels, rows 14 and 16 from column 2 for 15 cells, sit on blanks of their own
    // background, and so do the cells either side of them.
    for (int row : {14, 16}) {
      for (int col = 1; col <= 17; ++col) {
        const Cell cell = At(page, row, col);
        EXPECT_EQ((cell.attr >> 4) & 7, c.label_background) << "row " << row << ", column " << col;
        if (col >= 2 && col <= 16) {
          EXPECT_EQ(cell.ch, 0x20) << "row " << row << ", column " << col;
        }
      }
    }
  }
}

TEST(ShippedImages, MonochromeBackgroundUsesOnlyMonochromeAttributes) {
  const std::set<int> shown = {0x00, 0x07, 0x0F, 0x70, 0x01, 0x80, 0x87, 0x8F, 0xF0, 0x81};
  const ScreenPage page = LoadPage("Korvmono.img");
  for (int i = 0; i < kScreenCells; ++i)
    EXPECT_TRUE(shown.count(page.cells[size_t(i)].attr))
        << "row " << i / kColumns + 1 << ", column " << i % kColumns + 1 << ": attribute "
        << std::hex << int(page.cells[size_t(i)].attr);
}

TEST(ShippedImages, EachHelpScreenIsItsOwnGamesAndEndsWithTheWayBack) {
  for (int game = 1; game <= 5; ++game) {
    const std::string name = "Help" + std::to_string(game) + ".";
    SCOPED_TRACE(name);
    const ScreenPage page = LoadPage(name);
    std::string text;
    for (int row = 1; row <= kRows; ++row) text += RowText(page, row) + "\n";
    for (int other = 1; other <= 5; ++other) {
      const bool named = Lower(text).find(Lower(kGameNames[other - 1])) != std::string::npos;
      EXPECT_EQ(named, other == game) << kGameNames[other - 1];
    }
    EXPECT_NE(RowText(page, 1).find(kGameNames[game - 1]), std::string::npos)
        << "the title names the game";
    EXPECT_NE(RowText(page, kRows).find("Press any key or click to return"), std::string::npos);
    // Every line of the text is readable: no glyph shares the colour of its background.
    for (const Cell& cell : page.cells) {
      if (cell.ch != 0x20 && cell.ch != 0x00 && cell.ch != 0xFF) {
        EXPECT_NE(cell.attr & 0x0F, (cell.attr >> 4) & 0x07) << RowText(page, 1);
      }
    }
  }
}

}  // namespace
}  // namespace korvane::platform
