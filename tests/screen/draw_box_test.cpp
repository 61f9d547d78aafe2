/*
 * Draws boxes with screen::DrawBox on an emulated PC and checks characters, attributes, growth and
 * pacing. The arguments give the interior, so the frame lies one cell outside it on every side.
 * For a finished box the tests read cells back from video memory through BoxPc. For a growing one
 * they take the frames that RecordingConsole stored, and CompleteBox and GrowthSteps reduce those
 * to the sequence of whole boxes shown.
 */
#include "screen/draw_box.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "screen/screen_context.h"

namespace korvane {
namespace {

using platform::Frame;

// Keeps every frame the PC presents, so the growing box can be watched step by step.
class RecordingConsole final : public platform::Console {
 public:
  void Present(const Frame& frame) override { frames.push_back(frame); }
  void Poll(int, std::vector<platform::ConsoleEvent>&) override {}
  bool HasPointer() override { return false; }
  void Suspend() override {}
  void Resume() override {}
  void Close(const Frame&) override {}
  std::vector<Frame> frames;
};

// The members are built in the order they are declared, whatever the initialiser list says. The
// console and clock must come before pc, which is built from them, and pc before ctx.
struct BoxPc {
  explicit BoxPc(bool mono_adapter = false)
      : pc(console, clock, platform::Generator(1), platform::GameDirectory(),
           platform::PcOptions{mono_adapter, ""}),
        ctx(pc) {}
  uint8_t Char(int row, int column, int page = 0) const {
    return pc.video.GetCell(page, row, column).ch;
  }
  uint8_t Attr(int row, int column, int page = 0) const {
    return pc.video.GetCell(page, row, column).attr;
  }
  std::string Text(int row, int from, int to, int page = 0) const {
    std::string s;
    // The cast to char lets bytes above 127 compare equal to escapes such as '\xCD', whether char
    // is signed or not.
    for (int c = from; c <= to; ++c) s += char(Char(row, c, page));
    return s;
  }
  RecordingConsole console;
  platform::VirtualClock clock;
  platform::Pc pc;
  screen::ScreenContext ctx;
};

struct Interior {
  int left, top, right, bottom;
  bool operator==(const Interior&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Interior& i) {
  return os << "(" << i.left << "," << i.top << ")-(" << i.right << "," << i.bottom << ")";
}

uint8_t At(const Frame& f, int row, int column) {
  // Rows and columns count from 1 while the frame's cells are one row-major array from 0, so row
  // 2, column 3 is index kColumns + 2.
  return f.cells[(row - 1) * platform::kColumns + (column - 1)].ch;
}

// The box of style 4 a frame shows, when one stands complete: all four corners and both
// sides in place, so a box still being drawn over a smaller one does not count.
std::optional<Interior> CompleteBox(const Frame& f) {
  for (int row = 1; row <= platform::kRows; ++row) {
    for (int l = 1; l <= platform::kColumns; ++l) {
      if (At(f, row, l) != 213) continue;
      // The top line between the corners is not compared, as it may hold a title. Here and below
      // the bound is tested before At, which does no check of its own.
      int r = l + 1;
      while (r <= platform::kColumns && At(f, row, r) != 184) ++r;
      if (r > platform::kColumns) return std::nullopt;
      int b = row + 1;
      while (b <= platform::kRows && At(f, b, l) == 179 && At(f, b, r) == 179) ++b;
      // The walk down stops at the first row where either side is missing, and that row must hold
      // both bottom corners. Otherwise the frame counts as unfinished and the search ends.
      if (b > platform::kRows || At(f, b, l) != 212 || At(f, b, r) != 190) return std::nullopt;
      for (int c = l + 1; c < r; ++c)
        if (At(f, b, c) != 205) return std::nullopt;
      // The corners found belong to the frame, so each edge moves in by one to match DrawBox's
      // arguments: a frame from row 4, column 29 to row 8, column 58 gives (30,5)-(57,7).
      return Interior{l + 1, row + 1, r - 1, b - 1};
    }
  }
  return std::nullopt;
}

// The distinct complete boxes in the order they were presented.
std::vector<Interior> GrowthSteps(const std::vector<Frame>& frames) {
  std::vector<Interior> steps;
  for (const Frame& f : frames)
    if (auto box = CompleteBox(f); box && (steps.empty() || !(steps.back() == *box)))
      steps.push_back(*box);
  return steps;
}

// The last step is cut to the box: after 31 to 56, three more columns each way would be 28 to 59,
// so it stops at 30 to 57.
TEST(DrawBox, GrowingBoxShowsEachStepOutFromTheCentre) {
  struct Case {
    Interior box;
    std::vector<Interior> steps;
  };
  const Case cases[] = {
      // The score screen's box: columns three cells a step, rows one, never the centre itself.
      {{30, 5, 57, 7},
       {{40, 5, 47, 7}, {37, 5, 50, 7}, {34, 5, 53, 7}, {31, 5, 56, 7}, {30, 5, 57, 7}}},
      // dx = 1: the first step is already the full width, the rows keep growing.
      {{10, 5, 13, 9}, {{10, 6, 13, 8}, {10, 5, 13, 9}}},
  };
  for (const Case& c : cases) {
    // On a monochrome adapter no retrace pacing presents half-drawn frames: every present
    // is one of the box's steps.
    BoxPc p(true);
    screen::DrawBox(p.ctx, c.box.left, c.box.top, c.box.right, c.box.bottom, "", 4, 1, 15, 1, 0);
    EXPECT_EQ(GrowthSteps(p.console.frames), c.steps) << c.box;
  }
}

TEST(DrawBox, GrowingIsPacedOnColourAndFreeOnMonochrome) {
  BoxPc colour;
  // The five steps redraw whole boxes five rows high, frame included: 10, 16, 22, 28 and 30
  // columns make 50 + 80 + 110 + 140 + 150 = 530 cells.
  screen::DrawBox(colour.ctx, 30, 5, 57, 7, "Score", 4, 1, 15, 1, 0);
  // 530 cells at a horizontal retrace each: visible, and well under a second.
  EXPECT_GT(colour.clock.slept_microseconds(), 20'000);
  EXPECT_LT(colour.clock.slept_microseconds(), 250'000);
  const auto steps = GrowthSteps(colour.console.frames);
  EXPECT_GE(steps.size(), 5u) << "each step is presented";
  EXPECT_EQ(steps.back(), (Interior{30, 5, 57, 7}));

  BoxPc mono(true);
  screen::DrawBox(mono.ctx, 30, 5, 57, 7, "Score", 4, 1, 15, 1, 0);
  EXPECT_EQ(mono.clock.slept_microseconds(), 0);
  EXPECT_EQ(mono.Text(4, 29, 37), "\xD5[Score]\xCD");
}

TEST(DrawBox, ScoreBoxHasItsTitleCornersAndColours) {
  BoxPc p;
  screen::DrawBox(p.ctx, 30, 5, 57, 7, "Score", 4, 1, 15, 1, 0);
  EXPECT_EQ(p.Text(4, 29, 58), "\xD5[Score]" + std::string(21, '\xCD') + "\xB8");
  for (int row = 5; row <= 7; ++row)
    EXPECT_EQ(p.Text(row, 29, 58), "\xB3" + std::string(28, ' ') + "\xB3") << row;
  EXPECT_EQ(p.Text(8, 29, 58), "\xD4" + std::string(28, '\xCD') + "\xBE");
  for (int row = 4; row <= 8; ++row)
    for (int col = 29; col <= 58; ++col) ASSERT_EQ(p.Attr(row, col), 0x1F) << row << "," << col;
  // Nothing outside the frame.
  EXPECT_EQ(p.Text(3, 28, 59), std::string(32, ' '));
  EXPECT_EQ(p.Text(9, 28, 59), std::string(32, ' '));
  EXPECT_EQ(p.Attr(6, 28), 0x07);
  EXPECT_EQ(p.Attr(6, 59), 0x07);
}

TEST(DrawBox, EveryStyleHasItsCharacters) {
  struct Style {
    int style;
    uint8_t top_left, top, top_right, side, bottom_left, bottom, bottom_right;
  };
  // Style 0 draws a frame of blanks, and style 9 gets the same characters as style 4.
  const Style styles[] = {
      {0, ' ', ' ', ' ', ' ', ' ', ' ', ' '}, {1, 218, 196, 191, 179, 192, 196, 217},
      {2, 201, 205, 187, 186, 200, 205, 188}, {3, 214, 196, 183, 186, 211, 196, 189},
      {4, 213, 205, 184, 179, 212, 205, 190}, {9, 213, 205, 184, 179, 212, 205, 190},
  };
  for (const Style& s : styles) {
    BoxPc p;
    // The dots tell blanks that were drawn, inside the box or as style 0's frame, from cells that
    // were never touched.
    p.pc.video.FillPage(0, platform::Cell{'.', 0x07});
    screen::DrawBox(p.ctx, 11, 3, 14, 4, "", s.style, 0, 14, 4, 0);  // w = 4, plain
    const auto line = [](uint8_t a, uint8_t b, uint8_t c) {
      return std::string(1, char(a)) + std::string(4, char(b)) + char(c);
    };
    EXPECT_EQ(p.Text(2, 10, 15), line(s.top_left, s.top, s.top_right)) << s.style;
    EXPECT_EQ(p.Text(3, 10, 15), line(s.side, ' ', s.side)) << s.style;
    EXPECT_EQ(p.Text(4, 10, 15), line(s.side, ' ', s.side)) << s.style;
    EXPECT_EQ(p.Text(5, 10, 15), line(s.bottom_left, s.bottom, s.bottom_right)) << s.style;
    EXPECT_EQ(p.Attr(2, 10), 0x4E) << s.style;
    EXPECT_EQ(p.Text(1, 9, 16) + p.Text(6, 9, 16), std::string(16, '.')) << s.style;
    EXPECT_EQ(p.Char(3, 9), '.');
    EXPECT_EQ(p.Char(3, 16), '.');
  }
}

// The interior starts at column 10, so its width w is right - 9. The brackets add 2 to the title's
// length L: "Score" needs 7 cells, fits when w is 8 and is dropped when w is 7.
TEST(DrawBox, TitleShowsOnlyWhenItFitsWithRoomToSpare) {
  struct Case {
    int style, right;
    std::string title, top_line;
  };
  const Case cases[] = {
      {1, 17, "Score", "\xDA[Score]\xC4\xBF"},                     // w = 8: L + 2 < w
      {1, 16, "Score", "\xDA" + std::string(7, '\xC4') + "\xBF"},  // w = 7: left out
      {1, 17, "", "\xDA" + std::string(8, '\xC4') + "\xBF"},
      {0, 17, "Score", " [Score]  "},  // style 0 still shows a title
  };
  for (const Case& c : cases) {
    BoxPc p;
    screen::DrawBox(p.ctx, 10, 5, c.right, 6, c.title, c.style, 0, 15, 1, 0);
    EXPECT_EQ(p.Text(4, 9, c.right + 1), c.top_line) << c.title << " w=" << c.right - 9;
  }
}

// The frame covers columns 9 to 21 and rows 4 to 8. Moved two left and one down it gives the
// shadow, columns 7 to 19 and rows 5 to 9, of which only the part outside the frame shows. Shadow
// cells are blanks with attribute 0x0E, the box's colour 14 on background 0.
TEST(DrawBox, Mode2DrawsAtOnceWithAShadowTwoLeftAndOneBelow) {
  BoxPc p;
  p.pc.video.FillPage(1, platform::Cell{'.', 0x07});
  screen::DrawBox(p.ctx, 10, 5, 20, 7, "", 2, 2, 14, 1, 1);
  EXPECT_EQ(p.Text(4, 9, 21, 1), "\xC9" + std::string(11, '\xCD') + "\xBB");
  EXPECT_EQ(p.Attr(4, 9, 1), 0x1E);
  EXPECT_EQ(p.Text(4, 7, 8, 1), "..");  // no shadow beside the top line
  for (int row = 5; row <= 8; ++row) {
    EXPECT_EQ(p.Text(row, 7, 8, 1), "  ") << row;
    EXPECT_EQ(p.Attr(row, 7, 1), 0x0E) << row;
    EXPECT_EQ(p.Attr(row, 8, 1), 0x0E) << row;
    EXPECT_EQ(p.Attr(row, 9, 1), 0x1E) << row;
  }
  EXPECT_EQ(p.Text(9, 6, 21, 1), "." + std::string(13, ' ') + "..");
  for (int col = 7; col <= 19; ++col) EXPECT_EQ(p.Attr(9, col, 1), 0x0E) << col;
  EXPECT_EQ(p.Text(5, 22, 22, 1), ".");
  EXPECT_EQ(p.Text(4, 1, 80, 0), std::string(80, ' '));  // page 0 untouched
}

}  // namespace
}  // namespace korvane
