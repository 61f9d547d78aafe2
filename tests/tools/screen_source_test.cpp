#include "imgtool/screen_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/cp437.h"

namespace korvane::platform {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t ch : text) out += Utf8Encode(ch);
  return out;
}

// Puts the end after the last line too. The parser counts no further line behind it, so a fault
// found at the end of the text carries the number of the last line.
std::string Join(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// A valid source whose lines the fault cases below edit. Line numbers (1-based):
// 1 comment, 2 image, 3 blank, 4 "glyphs", 5..29 glyph rows (row r on line 4 + r, filled with
// the letter 'A' + r - 1), 30 "legend", 31 "a = 1F ...", 32 "b = 4E", 33 "colours",
// 34..58 colour rows (row r on line 33 + r, all 'a').
std::vector<std::string> ValidLines() {
  std::vector<std::string> lines = {"# a test screen", "image FD B800 0000", "", "glyphs"};
  // Each row has its own letter, 'A' to 'Y', so a cell taken from the wrong row shows up in a
  // comparison.
  for (int r = 0; r < 25; ++r) lines.push_back("|" + std::string(80, char('A' + r)) + "|");
  lines.insert(lines.end(), {"legend", "a = 1F  white on blue", "b = 4E", "colours"});
  for (int r = 0; r < 25; ++r) lines.push_back("|" + std::string(80, 'a') + "|");
  return lines;
}

// Rows and columns count from 1, as in the parser's messages: row 25, column 80 is cell 24 * 80 +
// 79 = 1999.
Cell At(const ScreenPage& page, int row, int column) {
  return page.cells[size_t((row - 1) * kColumns + (column - 1))];
}

TEST(ScreenSource, ReadsGlyphsEscapesLegendAndHeader) {
  std::vector<std::string> lines = ValidLines();
  // Row 1: NUL, FF, a blank, a bar, a heart, a double cross, then 74 'x'.
  lines[4] = Utf8(U"|\u2400\u237D |\u2665\u256C" + std::u32string(74, U'x') + U"|");
  lines[33] = "|ab" + std::string(78, 'a') + "|";
  lines[1] = "image 12 B900 0010";
  ScreenPage page;
  SourceError error;
  ASSERT_TRUE(ParseScreenSource(Join(lines), page, error)) << error.line << ": " << error.message;
  EXPECT_EQ(page.type, 0x12);
  EXPECT_EQ(page.segment, 0xB900);
  EXPECT_EQ(page.offset, 0x0010);
  // The fourth cell is a bar inside the row. The parser strips only the outer two, so it arrives
  // as character 7C.
  const Cell expected[] = {{0x00, 0x1F}, {0xFF, 0x4E}, {0x20, 0x1F},
                           {0x7C, 0x1F}, {0x03, 0x1F}, {0xCE, 0x1F}};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(At(page, 1, c + 1), expected[c]) << "column " << c + 1;
  EXPECT_EQ(At(page, 25, 80), (Cell{'Y', 0x1F}));
}

TEST(ScreenSource, AcceptsCrLfCommentsInLayersAndAnyOrderOfBlocks) {
  // No image line (the defaults), the legend last, comment lines between rows, CRLF endings.
  std::vector<std::string> lines = {"colours"};
  for (int r = 0; r < 25; ++r) {
    if (r == 10) lines.push_back("# a ruler or a note");
    lines.push_back("|" + std::string(80, r == 24 ? 'z' : '.') + "|");
  }
  lines.push_back("glyphs");
  // These rows are no comments, since the line itself begins with a bar. The blanks after the
  // closing bar must be ignored.
  for (int r = 0; r < 25; ++r) lines.push_back("|" + std::string(80, '#') + "|   ");
  // The legend follows the rows that use its letters, so this passes only if letters are looked up
  // after the whole text has been read.
  lines.insert(lines.end(), {"legend", ". = 20", "z = 8F  blinking white on black"});
  ScreenPage page;
  SourceError error;
  ASSERT_TRUE(ParseScreenSource(Join(lines, "\r\n"), page, error))
      << error.line << ": " << error.message;
  EXPECT_EQ(page.type, 0xFD);
  EXPECT_EQ(page.segment, 0xB800);
  EXPECT_EQ(page.offset, 0);
  EXPECT_EQ(At(page, 1, 1), (Cell{'#', 0x20}));
  EXPECT_EQ(At(page, 25, 80), (Cell{'#', 0x8F}));
}

TEST(ScreenSource, FormatThenParseKeepsEveryByteAndAttribute) {
  ScreenPage page;
  page.type = 0x00;
  page.segment = 0xB900;
  page.offset = 0x0010;
  // The i / 256 term shifts the attribute by one for each further 256 cells, so cell 300 holds
  // character 44 and attribute 45. With 256 attributes in use, the formatter needs letters beyond
  // the 62 ASCII ones.
  for (int i = 0; i < kScreenCells; ++i)  // every character and all 256 attributes
    page.cells[size_t(i)] = Cell{uint8_t(i % 256), uint8_t((i + i / 256) % 256)};
  ScreenPage back;
  SourceError error;
  const std::string text = FormatScreenSource(page);
  ASSERT_TRUE(ParseScreenSource(text, back, error)) << error.line << ": " << error.message;
  EXPECT_EQ(back.type, page.type);
  EXPECT_EQ(back.segment, page.segment);
  EXPECT_EQ(back.offset, page.offset);
  EXPECT_EQ(back.cells, page.cells);

  // Seven header bytes and 2000 cells of two bytes make 4007. Words are stored low byte first:
  // segment B900 as 00 B9, length 4000 (0FA0 hex) as A0 0F.
  const std::vector<unsigned char> image = ScreenImageBytes(page);
  ASSERT_EQ(image.size(), 4007u);
  EXPECT_EQ(std::vector<unsigned char>(image.begin(), image.begin() + 7),
            (std::vector<unsigned char>{0x00, 0x00, 0xB9, 0x10, 0x00, 0xA0, 0x0F}));
  EXPECT_EQ(image[7 + 2 * 300], 300 % 256);
  EXPECT_EQ(image[8 + 2 * 300], (300 + 1) % 256);
  ScreenPage loaded;
  EXPECT_EQ(ScreenFromImage(image, loaded), "");
  EXPECT_EQ(loaded.cells, page.cells);
}

TEST(ScreenSource, NamesTheLineOfEachFault) {
  struct Case {
    const char* what;
    void (*edit)(std::vector<std::string>&);
    int line;
    const char* message;
  } cases[] = {
      {"a glyph row missing", [](auto& l) { l.erase(l.begin() + 28); }, 29, "has 24 rows"},
      {"a 26th glyph row", [](auto& l) { l.insert(l.begin() + 29, l[28]); }, 30,
       "more than 25 rows"},
      {"a short row", [](auto& l) { l[6] = "|" + std::string(79, 'C') + "|"; }, 7,
       "holds 79 cells"},
      {"a row without its closing bar", [](auto& l) { l[6].pop_back(); }, 7, "ends with '|'"},
      {"a glyph outside code page 437",
       [](auto& l) { l[8].replace(10, 1, "\xE2\x9C\x93"); }, 9, "column 10: U+2713"},
      {"malformed UTF-8", [](auto& l) { l[8][10] = '\xFF'; }, 9, "malformed UTF-8"},
      {"a colour letter not in the legend", [](auto& l) { l[35][40] = 'q'; }, 36,
       "column 40: the letter 'q' is not in the legend"},
      {"a colour row missing", [](auto& l) { l.pop_back(); }, 57, "has 24 rows"},
      {"a letter defined twice", [](auto& l) { l[31] = "a = 4E"; }, 32, "defined twice"},
      {"a malformed attribute", [](auto& l) { l[31] = "b = 4G"; }, 32, "2 hex digits"},
      {"an equals sign as a letter", [](auto& l) { l[31] = "= = 4E"; }, 32,
       "cannot be a colour letter"},
      {"no colour layer", [](auto& l) { l.resize(32); }, 32, "no colour layer"},
      {"an unknown line", [](auto& l) { l[2] = "glyph"; }, 3, "found \"glyph\""},
      {"a bad image line", [](auto& l) { l[1] = "image FD B800"; }, 2, "image <type"},
  };
  {
    // The unedited source must parse, or a case below could fail for a reason other than its edit.
    ScreenPage page;
    SourceError error;
    ASSERT_TRUE(ParseScreenSource(Join(ValidLines()), page, error)) << error.message;
  }
  for (const Case& c : cases) {
    std::vector<std::string> lines = ValidLines();
    c.edit(lines);
    ScreenPage page;
    SourceError error;
    EXPECT_FALSE(ParseScreenSource(Join(lines), page, error)) << c.what;
    EXPECT_EQ(error.line, c.line) << c.what << ": " << error.message;
    EXPECT_THAT(error.message, HasSubstr(c.message)) << c.what;
  }
}

// Gives each test an empty folder that carries the test's name, so two tests of this fixture do
// not share files.
class ScreenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("korvane_screen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before TearDown may have left.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Write(const char* name, const std::string& bytes) {
    const std::filesystem::path path = dir_ / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path dir_;
};

TEST_F(ScreenFiles, CompileAndDecompileRoundTripThroughFiles) {
  const auto source = Write("screen.txt", Join(ValidLines()));
  const auto image = dir_ / "SCREEN.IMG";
  ASSERT_EQ(CompileScreenFile(source, image), "");
  ScreenPage page;
  SourceError error;
  ASSERT_TRUE(ParseScreenSource(Join(ValidLines()), page, error));
  const std::vector<unsigned char> expected = ScreenImageBytes(page);
  const std::string compiled = Read(image);
  EXPECT_EQ(compiled, std::string(expected.begin(), expected.end()));

  // The second source need not equal the first, as the formatter adds notes and rulers, but both
  // must compile to the same bytes.
  const auto review = dir_ / "review.txt";
  ASSERT_EQ(DecompileScreenFile(image, review), "");
  const auto again = dir_ / "again.img";
  ASSERT_EQ(CompileScreenFile(review, again), "");
  EXPECT_EQ(Read(again), compiled);
}

TEST_F(ScreenFiles, AFaultyCompileNamesFileAndLineAndLeavesNoImage) {
  std::vector<std::string> lines = ValidLines();
  lines[35][40] = 'q';
  const auto source = Write("broken.txt", Join(lines));
  // With an image already in place, the test shows that a failed compile removes it and does not
  // merely write none.
  const auto image = Write("BROKEN.IMG", "an image from an earlier build");
  const std::string message = CompileScreenFile(source, image);
  EXPECT_THAT(message, StartsWith(source.string() + ":36: "));
  EXPECT_FALSE(std::filesystem::exists(image));
}

TEST_F(ScreenFiles, DecompileRefusesWhatIsNoFullScreen) {
  ScreenPage page;
  std::vector<unsigned char> image = ScreenImageBytes(page);
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* message;
  } cases[] = {
      {"half a screen", [&] {
         // Header and size agree on 2000 bytes (07D0 hex), so the check of the header's length
         // must refuse it.
         auto b = image;
         b[5] = 0xD0;  // length 2000
         b[6] = 0x07;
         b.resize(2007);
         return b;
       }(), "holds 4000"},
      {"bytes after the screen", [&] {
         // The header still says 4000, so only the file's real size, 4008, gives the extra byte
         // away.
         auto b = image;
         b.push_back(0);
         return b;
       }(), "4007"},
      {"a bare header", std::vector<unsigned char>(image.begin(), image.begin() + 5), "too short"},
  };
  for (const Case& c : cases) {
    const auto path = Write("odd.img", std::string(c.bytes.begin(), c.bytes.end()));
    const auto out = dir_ / "odd.txt";
    EXPECT_THAT(DecompileScreenFile(path, out), HasSubstr(c.message)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
  }
}

}  // namespace
}  // namespace korvane::platform
