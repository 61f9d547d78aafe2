// The terminal writer's bytes fed to a terminal emulator (libvterm, with no REP, as many
// terminals have none): after every frame of random Klondike games, in colour and in
// monochrome, with 256 and with 8 colours, the emulator shows each cell as the frame has it,
// so no byte the writer saves changes what is seen. Frames are laid out by the same code the terminal host uses.
#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "games/klondike/klondike_fixture.h"
#include "pc/cp437.h"
#include "host/terminal/frame_cells.h"
#include "host/terminal/screen_writer.h"
#include "host/terminal/terminal_strings.h"
#include "host/terminal/terminal_type.h"

namespace korvane::platform::host {
namespace {

// libvterm as the terminal the bytes go to.
class Emulator {
 public:
  Emulator(int rows, int columns) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &Emulator::SetTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  // Bytes as a terminal that keeps no REP (GNU screen, tmux before 3.5 after a glyph outside
  // ASCII) takes them: every CSI n b is read and does nothing.
  void Feed(const std::string& bytes) {
    const std::string kept = std::regex_replace(bytes, std::regex("\x1b\\[[0-9]*b"), "");
    vterm_input_write(vt_, kept.data(), kept.size());
  }
  void Resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }
  VTermScreenCell At(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell;
  }
  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  bool cursor_visible() const { return cursor_visible_; }

 private:
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
      static_cast<Emulator*>(user)->cursor_visible_ = value->boolean != 0;
    return 1;
  }
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
};

// -1 the terminal's default, else the palette index (-2 for a direct colour).
int ColourOf(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

std::array<std::string, 256> Utf8Glyphs() {
  std::array<std::string, 256> bytes;
  for (int b = 0; b < 256; ++b) {
    const char32_t u = Cp437ToUnicode(uint8_t(b));
    bytes[std::size_t(b)] = u < 0x20 ? " " : Utf8Encode(u);
  }
  return bytes;
}

char32_t GlyphOf(uint8_t glyph) {
  const char32_t u = Cp437ToUnicode(glyph);
  return u < 0x20 ? U' ' : u;
}

// The first cell the emulator shows otherwise than target says, or "".
std::string Mismatch(const Emulator& em, const std::vector<ScreenCell>& target, int rows,
                     int columns) {
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const ScreenCell& want = target[std::size_t(row * columns + column)];
      const VTermScreenCell got = em.At(row, column);
      const char32_t ch = got.chars[0] == 0 ? U' ' : char32_t(got.chars[0]);
      const CellLook& l = want.look;
      const int fg = ColourOf(got.fg, true), bg = ColourOf(got.bg, false);
      bool same = ch == GlyphOf(want.glyph) && bg == l.bg && (got.attrs.underline != 0) == l.underline &&
                  bool(got.attrs.reverse) == l.reverse;
      // A plain blank shows its background only.
      const bool plain_blank = ch == U' ' && !l.underline && !l.reverse && !want.foreground_shows;
      if (!plain_blank) same = same && fg == l.fg && bool(got.attrs.bold) == l.bold;
      if (!same)
        return "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) +
               ": shows U+" + std::to_string(unsigned(ch)) + " fg " + std::to_string(fg) +
               " bg " + std::to_string(bg) + (got.attrs.bold ? " bold" : "") +
               (got.attrs.reverse ? " reverse" : "") + ", wanted U+" +
               std::to_string(unsigned(GlyphOf(want.glyph))) + " fg " + std::to_string(l.fg) +
               " bg " + std::to_string(l.bg) + (l.bold ? " bold" : "") +
               (l.reverse ? " reverse" : "");
    }
  }
  return "";
}

struct TerminalCase {
  const char* term;
  int colours;
  bool monochrome;
};
constexpr TerminalCase kTerminals[] = {{"xterm-256color", 256, false},
                                       {"xterm-256color", 256, true},
                                       {"xterm", 8, false},
                                       {"xterm", 8, true}};

// The writer for one terminal type, its bytes going to an emulator of the page's size.
struct Rig {
  explicit Rig(const TerminalCase& c)
      : terminal(c), loaded(LoadTerminalDescription(c.term)),
        writer(DescriptionStrings(), Utf8Glyphs(), {}) {
    writer.Resize(kRows, kColumns);
  }
  ~Rig() { UnloadTerminalDescription(); }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // Draws a frame; returns the bytes it took.
  std::string Show(Frame frame, bool blink_on = true) {
    frame.monochrome = frame.monochrome || terminal.monochrome;
    FrameCells(frame, terminal.colours, blink_on, writer.rows(), writer.columns(), target);
    std::string out;
    writer.Update(target, out);
    const bool cursor_shown = frame.cursor_visible;
    writer.PlaceCursor(cursor_shown ? 1 : 0, frame.cursor_row - 1, frame.cursor_column - 1, out);
    emulator.Feed(out);
    return out;
  }

  std::string Check(const Frame& frame) const {
    std::string m = Mismatch(emulator, target, writer.rows(), writer.columns());
    if (!m.empty()) return m;
    if (emulator.cursor_visible() != frame.cursor_visible) return "the cursor's visibility";
    const VTermPos pos = emulator.cursor();
    if (frame.cursor_visible && (pos.row != frame.cursor_row - 1 || pos.col != frame.cursor_column - 1))
      return "the cursor's place";
    return "";
  }

  TerminalCase terminal;
  bool loaded;
  ScreenWriter writer;
  Emulator emulator{kRows, kColumns};
  std::vector<ScreenCell> target;
};

std::string RandomKey(std::mt19937& rng) {
  static const std::string kKeys = "QQQQXXXZZAABBCCDDEEFFGG";
  const int n = std::uniform_int_distribution<int>(0, 99)(rng);
  if (n < 2) return "\x1b";
  return std::string(1, kKeys[std::size_t(n) % kKeys.size()]);
}

using ScreenWriterKlondike = games::klondike::KlondikeFixture;

TEST_F(ScreenWriterKlondike, EveryFrameOfRandomGamesShowsAsTheFrameSays) {
  ctx.sound_on = 0;
  ctx.mouse_on = 1;
  int present = 0;
  input::MouseInit(ctx, present);
  t.console.idle_limit = 1 << 30;  // every key comes from the player
  for (const TerminalCase& terminal : kTerminals) {
    SCOPED_TRACE(std::string(terminal.term) + (terminal.monochrome ? " mono" : " colour"));
    Rig rig(terminal);
    ASSERT_TRUE(rig.loaded);
    std::mt19937 rng(20251226);
    int keys_left = 0, frames = 0;
    std::string failure;
    t.console.on_present = [&](const Frame& frame) {
      if (!failure.empty()) return;
      // Both blink phases, now and then.
      rig.Show(frame, frames % 7 != 3);
      failure = rig.Check(frame);
      if (!failure.empty()) failure = "frame " + std::to_string(frames) + ": " + failure;
      ++frames;
    };
    ctx.game_mouse[games::klondike::kGameNumber] = [&](std::string& key) {
      if (!key.empty()) return;
      // The pointer wanders over the table, drawn as an inverted cell.
      t.pc->mouse.Feed(MouseEvent{0, std::uniform_int_distribution<int>(1, 80)(rng),
                                  std::uniform_int_distribution<int>(1, 25)(rng)});
      key = keys_left-- <= 0 ? "\x1b" : RandomKey(rng);
    };
    for (int game_no = 0; game_no < 6 && failure.empty(); ++game_no) {
      keys_left = std::uniform_int_distribution<int>(20, 60)(rng);
      games::klondike::StartKlondike(game);
      games::klondike::RunKlondike(game);
    }
    t.console.on_present = nullptr;
    EXPECT_EQ(failure, "");
    EXPECT_GT(frames, 100);
  }
}

// A frame with a little of every look: colours, bright ones, a blinking glyph, reverse and
// underline in monochrome, a blank under the pointer, the text cursor on.
Frame SampleFrame() {
  Frame f;
  for (int i = 0; i < kRows * kColumns; ++i)
    f.cells[std::size_t(i)] = Cell{uint8_t(i % 7 == 0 ? ' ' : 'A' + i % 26), uint8_t(i * 37 % 256)};
  f.cells[85] = Cell{0x03, 0x8C};  // a blinking bright red heart
  f.mouse_cursor_visible = true;
  f.mouse_row = 3;
  f.mouse_column = 9;
  f.cursor_visible = true;
  f.cursor_row = 12;
  f.cursor_column = 40;
  return f;
}

TEST(ScreenWriter, ABlinkingGlyphComesAndGoesAndOnlyAVisibleBlinkNeedsTheTimer) {
  for (const TerminalCase& terminal : kTerminals) {
    SCOPED_TRACE(std::string(terminal.term) + (terminal.monochrome ? " mono" : " colour"));
    Rig rig(terminal);
    Frame f;
    f.cells[0] = Cell{'*', 0x87};
    auto shown = [&] {
      const VTermScreenCell c = rig.emulator.At(0, 0);
      return c.chars[0] == 0 ? U' ' : char32_t(c.chars[0]);
    };
    rig.Show(f, true);
    EXPECT_EQ(rig.Check(f), "");
    EXPECT_EQ(shown(), U'*');
    EXPECT_FALSE(rig.Show(f, false).empty());
    EXPECT_EQ(rig.Check(f), "");
    // Gone: a blank, or the glyph in its background colour.
    const VTermScreenCell off = rig.emulator.At(0, 0);
    EXPECT_TRUE(shown() == U' ' || ColourOf(off.fg, true) == ColourOf(off.bg, false));
    rig.Show(f, true);
    EXPECT_EQ(shown(), U'*');
    std::vector<ScreenCell> cells;
    EXPECT_TRUE(FrameCells(f, terminal.colours, true, kRows, kColumns, cells));
    f.cells[0] = Cell{' ', 0x87};  // a blinking blank looks the same in both phases
    EXPECT_FALSE(FrameCells(f, terminal.colours, true, kRows, kColumns, cells));
  }
}

TEST(ScreenWriter, AResizeSendsOneScreenAndAnUnchangedOneNothing) {
  for (const TerminalCase& terminal : kTerminals) {
    SCOPED_TRACE(std::string(terminal.term) + (terminal.monochrome ? " mono" : " colour"));
    Rig rig(terminal);
    const Frame f = SampleFrame();
    const std::string first = rig.Show(f);
    ASSERT_EQ(rig.Check(f), "");
    EXPECT_EQ(rig.Show(f), "");

    rig.writer.Resize(30, 100);
    rig.emulator.Resize(30, 100);
    const std::string resized = rig.Show(f);
    EXPECT_EQ(rig.Check(f), "");
    const std::string clear = DescriptionStrings().clear;
    size_t clears = 0;
    for (size_t at = resized.find(clear); at != std::string::npos; at = resized.find(clear, at + 1))
      ++clears;
    EXPECT_EQ(clears, 1u);
    // The larger screen costs little more than the first: each cell is written at most once,
    // with a move and a change of colours for each row at most.
    EXPECT_LT(resized.size(), first.size() + (30 * 100 - 25 * 80) + 30 * 25);
    EXPECT_EQ(rig.Show(f), "");
  }
}

TEST(ScreenWriter, OnlyTheColourThatChangesIsSentAndNoResetBetweenFrames) {
  Rig rig(kTerminals[0]);
  Frame f;
  for (Cell& c : f.cells) c = Cell{'x', 0x1E};  // yellow on blue
  rig.Show(f);
  const TerminalStrings strings = DescriptionStrings();
  const std::string foreground = strings.format(strings.setaf, 100, 0).substr(0, 5);  // "\e[38;"
  const std::string background = strings.format(strings.setab, 100, 0).substr(0, 5);  // "\e[48;"

  f.cells[500].attr = 0x1C;  // light red on blue: the foreground only
  f.cells[501].attr = 0x1C;
  std::string out = rig.Show(f);
  EXPECT_EQ(rig.Check(f), "");
  EXPECT_NE(out.find(foreground), std::string::npos) << out;
  EXPECT_EQ(out.find(background), std::string::npos) << out;
  EXPECT_EQ(out.find(strings.sgr0), std::string::npos) << out;

  f.cells[502].attr = 0x4C;  // light red on red, after the light red: the background only
  out = rig.Show(f);
  EXPECT_EQ(rig.Check(f), "");
  EXPECT_EQ(out.find(foreground), std::string::npos) << out;
  EXPECT_NE(out.find(background), std::string::npos) << out;
  EXPECT_EQ(out.find(strings.sgr0), std::string::npos) << out;
}

}  // namespace
}  // namespace korvane::platform::host
