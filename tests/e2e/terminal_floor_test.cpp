// The floor of a screen change: hand-counted cases for xterm-256color, and the bytes it gives
// played to a terminal emulator, which must then show the screen asked for.
#include "pty/terminal_floor.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "pty/pty_terminal.h"
#include "pty/terminal_codes.h"

namespace korvane::pty {
namespace {

namespace fs = std::filesystem;

const TerminalCodes& Xterm() {
  static const TerminalCodes codes = TerminalCodes::FromTerminfo("xterm-256color", 25, 80);
  return codes;
}

CellInfo Glyph(char32_t ch, int fg = -1, int bg = -1) {
  CellInfo cell;
  cell.ch = ch;
  if (fg >= 0) cell.fg = Colour::Indexed(fg);
  if (bg >= 0) cell.bg = Colour::Indexed(bg);
  return cell;
}

ScreenImage Hidden(ScreenImage screen) {
  screen.cursor_visible = false;
  return screen;
}

struct HandCase {
  const char* name;
  ScreenImage before, after;
  size_t bytes;  // counted by hand from the xterm-256color entry
};

std::vector<HandCase> HandCases() {
  std::vector<HandCase> cases;
  {
    // Two line feeds and cuf 4 tie with cup 3;5 at 6 bytes; then the glyph, which leaves
    // the cursor where it must show.
    ScreenImage after = BlankScreen(25, 80);
    after.At(3, 5) = Glyph(U'x');
    after.cursor_row = 3;
    after.cursor_column = 6;
    cases.push_back({"one cell, cursor shown after it", BlankScreen(25, 80), after, 7});
  }
  {
    ScreenImage after = Hidden(BlankScreen(25, 80));
    for (int c = 1; c <= 5; ++c) after.At(1, c) = Glyph(U"hello"[c - 1]);
    cases.push_back({"a run of text from home", Hidden(BlankScreen(25, 80)), after, 5});
  }
  {
    // Ten box line glyphs of 3 bytes each: no terminal is trusted to repeat one.
    ScreenImage after = Hidden(BlankScreen(25, 80));
    for (int c = 1; c <= 10; ++c) after.At(1, c) = Glyph(U'─');
    cases.push_back({"a run of one glyph", Hidden(BlankScreen(25, 80)), after, 30});
  }
  {
    // Back one cell (BS), setaf 4 (ESC [ 3 4 m), the glyph: the background stays.
    ScreenImage before = Hidden(BlankScreen(25, 80));
    before.At(1, 1) = Glyph(U'a', 1);
    before.At(1, 2) = Glyph(U'b', 1);
    before.pen.fg = Colour::Indexed(1);
    before.cursor_column = 3;
    ScreenImage after = before;
    after.At(1, 2) = Glyph(U'b', 4);
    cases.push_back({"a foreground change only", before, after, 7});
  }
  {
    // setab 2 (ESC [ 4 2 m) and a blank: the foreground of a blank does not show.
    ScreenImage before = Hidden(BlankScreen(25, 80));
    before.pen.fg = Colour::Indexed(3);
    ScreenImage after = before;
    after.At(1, 1) = Glyph(U' ', 5, 2);
    cases.push_back({"a background change of a blank", before, after, 6});
  }
  {
    // setab 4 (ESC [ 4 4 m) and twenty blanks: no terminal is trusted to erase in a colour.
    ScreenImage after = Hidden(BlankScreen(25, 80));
    for (int c = 1; c <= 20; ++c) after.At(1, c) = Glyph(U' ', -1, 4);
    cases.push_back({"a coloured blank run", Hidden(BlankScreen(25, 80)), after, 25});
  }
  {
    // Back to the row's start (CR), sgr0 (ESC ( B ESC [ m) and el (ESC [ K) beat writing
    // twenty blanks: the rest of the row is blank in the default colours already.
    ScreenImage before = Hidden(BlankScreen(25, 80));
    for (int c = 1; c <= 20; ++c) before.At(1, c) = Glyph(U'x', 2, 4);
    before.pen.fg = Colour::Indexed(2);
    before.pen.bg = Colour::Indexed(4);
    before.cursor_column = 21;
    cases.push_back({"a run erased in the default colours", before, Hidden(BlankScreen(25, 80)),
                     1 + 6 + 3});
  }
  {
    // A 256-colour foreground: ESC [ 3 8 ; 5 ; 2 0 8 m, 11 bytes, and a glyph of 3.
    ScreenImage after = Hidden(BlankScreen(25, 80));
    after.At(1, 1) = Glyph(U'♥', 208);
    cases.push_back({"a 256-colour glyph", Hidden(BlankScreen(25, 80)), after, 14});
  }
  {
    ScreenImage same = Hidden(BlankScreen(25, 80));
    same.At(10, 10) = Glyph(U'♠', 2, 7);
    cases.push_back({"no change", same, same, 0});
  }
  return cases;
}

TEST(TerminalFloorTest, HandCountedChangesCostWhatTheCheapestSequencesDo) {
  for (const HandCase& c : HandCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FewestBytes(c.before, c.after, Xterm()).size(), c.bytes);
  }
}

TEST(TerminalFloorTest, AWholeScreenIsDrawnFromAClearInTheDefaultColours) {
  ScreenImage after = Hidden(BlankScreen(25, 80));
  after.At(12, 40) = Glyph(U'K', 15, 16);
  // sgr0 (ESC ( B ESC [ m, 6), clear (7), civis (6), cup 12;40 (8), setaf 15 (ESC [ 9 7 m, 5),
  // setab 16 (ESC [ 4 8 ; 5 ; 1 6 m, 10) and the glyph.
  EXPECT_EQ(FewestBytesFromClear(after, Xterm()).size(), 6u + 7 + 6 + 8 + 5 + 10 + 1);
}

// What the emulator shows after the program's bytes: a shell that turns output processing off
// (as curses does) and copies them to the terminal.
class Replay {
 public:
  Replay() {
    char pattern[] = "/tmp/korvane-floor-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    path_ = pattern;
  }
  ~Replay() { fs::remove(path_); }
  ScreenImage Show(const std::string& bytes) {
    std::ofstream(path_, std::ios::binary) << bytes;
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", "stty -opost && cat '" + path_ + "' && stty opost"};
    launch.env = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    PtyTerminal term(launch);
    EXPECT_TRUE(term.WaitExit().has_value());
    return Snapshot(term);
  }

 private:
  std::string path_;
};

// A screen of runs of a few glyphs in a few colours and attributes, as menus and card tables
// are: long runs (erases) and lone changes both.
ScreenImage RandomScreen(std::mt19937& random) {
  static const char32_t kGlyphs[] = {U' ', U' ', U' ', U'─', U'│', U'♥', U'A', U'7', U'█'};
  static const int kColours[] = {-1, 0, 1, 4, 7, 15, 16, 34, 231};
  ScreenImage screen = Hidden(BlankScreen(25, 80));
  CellInfo cell;
  for (CellInfo& c : screen.cells) {
    if (random() % 6 == 0) {
      cell = Glyph(kGlyphs[random() % 9], kColours[random() % 9], kColours[random() % 9]);
      cell.bold = random() % 5 == 0;
      cell.reverse = random() % 7 == 0;
      cell.underline = random() % 9 == 0;
    }
    c = cell;
  }
  screen.cursor_visible = random() % 2 == 0;
  screen.cursor_row = 1 + static_cast<int>(random() % 25);
  screen.cursor_column = 1 + static_cast<int>(random() % 80);
  return screen;
}

// A copy of `screen` with a few rectangles changed, as a move or a bar changes it.
ScreenImage Changed(ScreenImage screen, std::mt19937& random) {
  const ScreenImage other = RandomScreen(random);
  for (int n = 0; n < 4; ++n) {
    const int top = 1 + static_cast<int>(random() % 25), left = 1 + static_cast<int>(random() % 80);
    for (int r = top; r <= std::min(25, top + static_cast<int>(random() % 6)); ++r)
      for (int c = left; c <= std::min(80, left + static_cast<int>(random() % 30)); ++c)
        screen.At(r, c) = other.At(r, c);
  }
  screen.cursor_visible = other.cursor_visible;
  screen.cursor_row = other.cursor_row;
  screen.cursor_column = other.cursor_column;
  return screen;
}

TEST(TerminalFloorTest, TheBytesShowTheScreenOnAnEmulator) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const ScreenImage first = RandomScreen(random);
    Replay replay;
    const std::string drawn = FewestBytesFromClear(first, Xterm());
    const ScreenImage shown = replay.Show(drawn);
    EXPECT_EQ(ScreenDifference(first, shown), "");
    EXPECT_EQ(shown.cursor_visible, first.cursor_visible);
    if (first.cursor_visible) {
      EXPECT_EQ(shown.cursor_row, first.cursor_row);
      EXPECT_EQ(shown.cursor_column, first.cursor_column);
    }
    // The change is worked out from what the emulator shows, its pen and cursor included.
    const ScreenImage second = Changed(first, random);
    const std::string update = FewestBytes(shown, second, Xterm());
    const ScreenImage updated = replay.Show(drawn + update);
    EXPECT_EQ(ScreenDifference(second, updated), "");
    if (second.cursor_visible) {
      EXPECT_EQ(updated.cursor_row, second.cursor_row);
      EXPECT_EQ(updated.cursor_column, second.cursor_column);
    }
    // Never more than drawing the whole screen again.
    EXPECT_LE(update.size(), FewestBytesFromClear(second, Xterm()).size());
  }
}

}  // namespace
}  // namespace korvane::pty
