#include "host/terminal/screen_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "pc/cp437.h"
#include "support/screen_log_reader.h"

namespace korvane::platform::host {
namespace {

namespace fs = std::filesystem;
using support::LoggedCell;
using support::ParseScreenLog;
using support::ReadScreenLog;

LoggedGlyphs Utf8Glyphs() {
  LoggedGlyphs glyphs;
  for (int b = 0; b < 256; ++b) glyphs.bytes[std::size_t(b)] = Utf8Encode(Cp437ToUnicode(uint8_t(b)));
  glyphs.bytes[0] = " ";
  return glyphs;
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvane-log-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// What a screen's first lines say.
struct Header {
  uint64_t sequence;
  std::string state;
  int rows, columns, cursor_mode, cursor_row, cursor_column;
  bool operator==(const Header&) const = default;
};
Header HeaderOf(const support::LoggedScreenRecord& s) {
  return {s.sequence, s.state, s.rows, s.columns, s.cursor_mode, s.cursor_row, s.cursor_column};
}
void PrintTo(const Header& h, std::ostream* out) {
  *out << h.sequence << " " << h.state << " " << h.rows << "x" << h.columns << " cursor "
       << h.cursor_mode << " " << h.cursor_row << "," << h.cursor_column;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every look the format carries, and glyphs of one, two and three UTF-8 bytes, the frame's
// bar among them; read back cell by cell.
TEST(HostScreenLog, AScreenReadsBackCellByCell) {
  constexpr int kRowsHere = 2, kColumnsHere = 6;
  std::vector<ScreenCell> cells(kRowsHere * kColumnsHere, ScreenCell{' ', CellLook{16, 16}});
  cells[0] = ScreenCell{'A', CellLook{231, 19, /*bold=*/true}};
  cells[1] = ScreenCell{0xC4, CellLook{145, -1, false, /*underline=*/true}};  // ─
  cells[2] = ScreenCell{0x03, CellLook{124, 145, false, false, /*reverse=*/true}};  // ♥
  cells[3] = ScreenCell{'|', CellLook{-1, -1}};
  cells[7] = ScreenCell{0xFF, CellLook{83, 16}, /*foreground_shows=*/true};  // no-break space
  LoggedScreen screen;
  screen.sequence = 41;
  screen.state = LoggedState::kShell;
  screen.rows = kRowsHere;
  screen.columns = kColumnsHere;
  screen.cursor_mode = 2;
  screen.cursor_row = 2;
  screen.cursor_column = 5;
  screen.cells = &cells;
  std::string error;
  const auto read = ParseScreenLog(ScreenLogText(screen, Utf8Glyphs()), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(HeaderOf(*read), (Header{41, "shell", kRowsHere, kColumnsHere, 2, 2, 5}));
  EXPECT_TRUE(read->utf8);
  EXPECT_EQ(read->RowText(1), "A\u2500\u2665|  ");
  EXPECT_EQ(read->at(1, 1), (LoggedCell{"A", 231, 19, true, false, false, false}));
  EXPECT_EQ(read->at(1, 2), (LoggedCell{"\u2500", 145, -1, false, true, false, false}));
  EXPECT_EQ(read->at(1, 3), (LoggedCell{"\u2665", 124, 145, false, false, true, false}));
  EXPECT_EQ(read->at(1, 4), (LoggedCell{"|", -1, -1}));
  EXPECT_EQ(read->at(2, 2), (LoggedCell{"\u00a0", 83, 16, false, false, false, true}));
  EXPECT_EQ(read->at(2, 6), (LoggedCell{" ", 16, 16}));
}

// Outside UTF-8 a cell is one byte, whatever it is, and a frame glyph may be a letter of the
// line-drawing set.
TEST(HostScreenLog, LocaleBytesAndTheLineDrawingSetReadBack) {
  std::vector<ScreenCell> cells = {ScreenCell{0xC4, CellLook{7, 0}}, ScreenCell{0x82, CellLook{}}};
  LoggedGlyphs glyphs;
  glyphs.utf8 = false;
  glyphs.bytes[0xC4] = "q";
  glyphs.line_drawing[0xC4] = true;
  glyphs.bytes[0x82] = "\xE9";  // é in Latin-1
  LoggedScreen screen;
  screen.rows = 1;
  screen.columns = 2;
  screen.cells = &cells;
  std::string error;
  const auto read = ParseScreenLog(ScreenLogText(screen, glyphs), error);
  ASSERT_TRUE(read) << error;
  EXPECT_FALSE(read->utf8);
  EXPECT_EQ(read->at(1, 1), (LoggedCell{"q", 7, 0, false, false, false, false, true}));
  EXPECT_EQ(read->at(1, 2).glyph, "\xE9");
}

TEST(HostScreenLog, TextsThatAreNoScreenAreRefused) {
  std::vector<ScreenCell> cells(3, ScreenCell{'x', CellLook{}});
  LoggedScreen screen;
  screen.rows = 1;
  screen.columns = 3;
  screen.cells = &cells;
  const std::string whole = ScreenLogText(screen, Utf8Glyphs());
  for (const std::size_t cut : {std::size_t(0), whole.find("text"), whole.find("look"),
                                whole.size() - 3}) {
    std::string error;
    EXPECT_FALSE(ParseScreenLog(whole.substr(0, cut), error)) << "cut at " << cut;
    EXPECT_FALSE(error.empty());
  }
}

// The live screens and the final one, numbered in turn; the final one is what the final text
// leaves: the blank black end of a row in the terminal's own look, the cursor under the text.
TEST(HostScreenLog, FileHoldsTheLatestScreenNumberedInTurn) {
  TempFolder folder;
  const std::string path = folder / "screen.log";
  ScreenLog log;
  log.Open(path.c_str(), Utf8Glyphs(), Utf8Glyphs());
  std::vector<ScreenCell> cells(2 * 3, ScreenCell{'k', CellLook{227, 19}});
  log.Live(cells, 2, 3, 1, 1, 2);
  std::string error;
  auto read = ReadScreenLog(path, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(HeaderOf(*read), (Header{1, "live", 2, 3, 1, 2, 3})) << "the cursor logged 1-based";
  EXPECT_EQ(read->RowText(2), "kkk");

  Frame frame;
  frame.cells[0] = Cell{'B', 0x07};
  frame.cells[1] = Cell{'y', 0x1E};
  log.Final(LoggedState::kFinal, frame, 256);
  read = ReadScreenLog(path, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(HeaderOf(*read), (Header{2, "final", kRows, kColumns, 1, 2, 1}));
  EXPECT_EQ(read->at(1, 1), (LoggedCell{"B", 145, 16}));
  EXPECT_EQ(read->at(1, 2), (LoggedCell{"y", 227, 19}));
  EXPECT_EQ(read->at(1, 3), (LoggedCell{" ", -1, -1}));
  EXPECT_EQ(read->at(2, 1), (LoggedCell{" ", -1, -1}));

  // Replaced whole by a rename: private to the user, nothing left beside it.
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A link planted where the log goes is replaced, not followed; a folder that does not exist
// and no path at all log nothing and disturb nothing.
TEST(HostScreenLog, NoWriteGoesThroughALinkAndAFailureIsQuiet) {
  TempFolder folder;
  const std::string victim = folder / "victim";
  std::ofstream(victim) << "keep";
  const std::string path = folder / "screen.log";
  fs::create_symlink(victim, path);
  std::vector<ScreenCell> cells(1, ScreenCell{'z', CellLook{}});
  ScreenLog log;
  log.Open(path.c_str(), Utf8Glyphs(), Utf8Glyphs());
  log.Live(cells, 1, 1, 0, 0, 0);
  EXPECT_EQ(Contents(victim), "keep");
  EXPECT_FALSE(fs::is_symlink(path));
  std::string error;
  EXPECT_TRUE(ReadScreenLog(path, error)) << error;

  const std::string missing = folder / "no-such-folder/screen.log";
  ScreenLog lost;
  lost.Open(missing.c_str(), Utf8Glyphs(), Utf8Glyphs());
  lost.Live(cells, 1, 1, 0, 0, 0);
  EXPECT_FALSE(fs::exists(missing));

  ScreenLog off;
  off.Open(nullptr, Utf8Glyphs(), Utf8Glyphs());
  EXPECT_FALSE(off.enabled());
  off.Live(cells, 1, 1, 0, 0, 0);
}

}  // namespace
}  // namespace korvane::platform::host
