// The menus of the real binary: start-up screen, keys, mouse, toggles, help and shell escape.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/korvane_session.h"

namespace korvane::e2e {
namespace {

using namespace layout;
using pty::Colour;
namespace keys = pty::keys;

// The 256-colour entries the host uses for the PC colours.
const Colour kBlack = Colour::Indexed(16);
const Colour kBlue = Colour::Indexed(19);
const Colour kLightGreen = Colour::Indexed(83);
const Colour kLightCyan = Colour::Indexed(87);
const Colour kLightMagenta = Colour::Indexed(207);
const Colour kYellow = Colour::Indexed(227);
const Colour kWhite = Colour::Indexed(231);

struct GameCase {
  const char* hot_key;
  const char* title;
  int title_column;  // centred on the game menu's top border
};
const GameCase kGames[] = {
    {"k", " Klondike ", 44}, {"c", " Castle ", 46},     {"A", " Calculation ", 43},
    {"n", " Nestor ", 46},   {"S", " Storehouse ", 44},
};

std::vector<int> Rows(std::initializer_list<int> rows) { return rows; }

class MenuE2e : public KorvaneTest {
 protected:
  std::vector<int> MainBar() const { return BarRows(kMainFirstItem, 6, kMainFrameColumn); }
  std::vector<int> GameBar() const { return BarRows(kGameFirstItem, 4, kGameFrameColumn); }
  ::testing::AssertionResult AwaitMainBar(int row) {
    return Await([&] { return MainBar() == Rows({row}); },
                 "the main menu bar on row " + std::to_string(row));
  }
  ::testing::AssertionResult AwaitGameMenu(const GameCase& game) {
    return Await(
        [&] {
          return GameMenuShown(game.title, game.title_column) &&
                 GameBar() == Rows({kGameFirstItem});
        },
        std::string("the game menu") + game.title + "with the bar on Play Game");
  }
  ::testing::AssertionResult AwaitScreen(const std::string& expected, const std::string& what) {
    auto result = Await([&] { return term().ScreenText() == expected; }, what);
    if (!result) result << "rows that differ:\n" << RowDiff(expected, term().ScreenText());
    return result;
  }
};

TEST_F(MenuE2e, StartUpShowsTheMainMenuOverTheBackground) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(t.Text(kMouseLabelRow, kLabelColumn, 15), "Mouse: On  - F1") << t.Dump();
  EXPECT_EQ(t.Text(kSoundLabelRow, kLabelColumn, 15), "Sound: On  - F2");
  EXPECT_EQ(MainBar(), Rows({kMainFirstItem})) << t.Dump();
  // The frame: double vertical, single horizontal lines, and the black shadow.
  EXPECT_EQ(t.Text(kMainTop, 31, 3), "╓──");
  EXPECT_EQ(t.Text(kMainTop, 53, 1), "╖");
  EXPECT_EQ(t.Text(kMainTop + 7, 31, 1), "╙");
  EXPECT_EQ(t.Text(kMainTop + 7, 53, 1), "╜");
  EXPECT_EQ(t.Text(kMainTop + 3, 31, 1), "║");
  // The shadow, right and below, shows black whatever glyph carries it.
  const auto looks_black = [&](int row, int column) {
    const pty::CellInfo cell = t.Cell(row, column);
    return cell.bg == kBlack && (cell.ch == U' ' || cell.fg == kBlack);
  };
  for (int column = 32; column <= 56; ++column)
    EXPECT_TRUE(looks_black(kMainTop + 8, column))
        << "shadow at column " << column << ": bg " << t.Cell(kMainTop + 8, column).bg.ToString();
  for (int row = kMainTop + 1; row <= kMainTop + 7; ++row)
    EXPECT_TRUE(looks_black(row, 55) && looks_black(row, 56)) << "shadow on row " << row;

  struct Expect {
    const char* what;
    int row, column;
    Colour fg, bg;
  };
  const Expect cells[] = {
      {"title", kMainTop, kMainTitleColumn + 1, kWhite, kBlue},
      {"frame", kMainTop, 31, kYellow, kBlue},
      {"bar", kMainFirstItem, 33, kLightMagenta, kBlack},
      {"item", kMainFirstItem + 1, 34, kYellow, kBlue},
      {"hot letter", kMainFirstItem + 1, 33, kLightGreen, kBlue},
      {"mouse label", kMouseLabelRow, kLabelColumn, kLightCyan, kBlue},
      {"sound label", kSoundLabelRow, kLabelColumn, kYellow, kBlue},
  };
  for (const Expect& e : cells) {
    const pty::CellInfo cell = t.Cell(e.row, e.column);
    EXPECT_EQ(cell.fg, e.fg) << e.what << ": fg " << cell.fg.ToString();
    EXPECT_EQ(cell.bg, e.bg) << e.what << ": bg " << cell.bg.ToString();
    EXPECT_FALSE(cell.reverse) << e.what;
  }
}

TEST_F(MenuE2e, ArrowsMoveTheBarEnterOpensEachGameMenuAndEscPutsTheMainMenuBack) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kGames[i].title);
    if (i > 0) t.Send(keys::kDown);
    ASSERT_TRUE(AwaitMainBar(kMainFirstItem + i));
    ASSERT_TRUE(Settle());
    const std::string main_menu = t.ScreenText();
    t.Send(keys::kEnter);
    ASSERT_TRUE(AwaitGameMenu(kGames[i]));
    t.Send(keys::kEsc);
    // The window under the game menu comes back cell for cell, the bar where it was.
    ASSERT_TRUE(AwaitScreen(main_menu, "the main menu as it was before the game menu"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(MainBar(), Rows({kMainFirstItem + i})) << t.Dump();
  }
  // Down from the last item wraps to the first, Up from the first to the last.
  t.Send(keys::kDown);
  ASSERT_TRUE(AwaitMainBar(kMainFirstItem + 5));
  t.Send(keys::kDown);
  ASSERT_TRUE(AwaitMainBar(kMainFirstItem));
  t.Send(keys::kUp);
  ASSERT_TRUE(AwaitMainBar(kMainFirstItem + 5));
  EXPECT_TRUE(t.running());
}

// The pointer is drawn only where the terminal said the mouse is: nothing marks the top-left
// cell before the first report, and the cell a report names shows it.
TEST_F(MenuE2e, ThePointerShowsOnlyOnceTheTerminalHasReportedIt) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  ASSERT_NE(t.mouse_mode(), pty::MouseMode::kNone);
  const ScreenCells before = CellsOf(t);
  t.Send("\033[<35;5;3M");  // motion, no button, to column 5 of row 3
  const auto same = [](const pty::CellInfo& a, const pty::CellInfo& b) {
    return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.reverse == b.reverse;
  };
  const pty::CellInfo under_before = before.cells[2 * before.columns + 4];
  ASSERT_TRUE(Await([&] { return !same(t.Cell(3, 5), under_before); }, "the pointer at 3,5"));
  ASSERT_TRUE(Settle());
  // Only the cell under the pointer changed: the top-left one was never marked.
  ScreenCells after = CellsOf(t);
  after.cells[2 * after.columns + 4] = under_before;
  EXPECT_EQ(CellDiff(before, after), "");
}

TEST_F(MenuE2e, HotKeysOfEitherCaseOpenTheirGameMenu) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kGames[i].hot_key);
    t.Send(kGames[i].hot_key);
    ASSERT_TRUE(AwaitGameMenu(kGames[i]));
    t.Send("e");  // Exit to Main Menu
    ASSERT_TRUE(Await([&] { return GameMenuGone() && MainBar() == Rows({kMainFirstItem + i}); },
                      "the main menu with the bar on the game just chosen"));
  }
}

// Sequences no terminal description here names (other terminals' function keys, unusual
// modifiers, a colour report) are dropped whole: no Esc that leaves, no letters that pick a
// game (C, A and S are hot keys).
TEST_F(MenuE2e, UnknownEscapeSequencesAreDroppedWhole) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  const ScreenCells menu = CellsOf(t);
  for (const char* sequence :
       {"\033[25~", "\033[1;9C", "\033[27;5;9~", "\033[99;5u", "\033O2S", "\033[[K",
        "\033]11;rgb:0000/0000/0000\033\\", "\033c"}) {
    t.Send(sequence);
  }
  t.Send(keys::kDown);
  ASSERT_TRUE(AwaitMainBar(kMainFirstItem + 1));
  t.Send(keys::kUp);
  ASSERT_TRUE(AwaitCells(menu, "the main menu as it was, the bar on Klondike"));
  ASSERT_TRUE(t.running());
  // A lone Esc is still the Esc key.
  t.Send(keys::kEsc);
  const auto status = t.WaitExit();
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << ExitDescription(status) << "\n" << t.Dump();
}

TEST_F(MenuE2e, MouseClicksPickItemsWhereTheButtonIsLetGo) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  // Press and release in one report: the click must not be lost.
  t.Send(pty::MouseClick(kMainFirstItem + 1, 35));
  ASSERT_TRUE(AwaitGameMenu(kGames[1]));
  t.Send(pty::MouseClick(kGameFirstItem + 3, 45));  // Exit to Main Menu
  ASSERT_TRUE(Await([&] { return GameMenuGone() && MainBar() == Rows({kMainFirstItem + 1}); },
                    "the main menu with the bar on Castle"));
  // Pressed on Klondike, let go on Nestor: Nestor is taken.
  t.Send(pty::MousePress(kMainFirstItem, 35));
  t.Send(pty::MouseRelease(kMainFirstItem + 3, 35));
  ASSERT_TRUE(AwaitGameMenu(kGames[3]));
}

TEST_F(MenuE2e, F1AndF2FlipTheToggleLabelsWithoutMovingTheBar) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  t.Send(keys::kDown);
  ASSERT_TRUE(AwaitMainBar(kMainFirstItem + 1));
  const Colour mouse_fg = t.Cell(kMouseLabelRow, kLabelColumn).fg;

  struct Step {
    std::string input;
    int row;
    const char* label;
  };
  const Step steps[] = {
      {std::string(keys::kF1), kMouseLabelRow, "Mouse: Off - F1"},
      {std::string(keys::kF2), kSoundLabelRow, "Sound: Off - F2"},
      {std::string(keys::kF2), kSoundLabelRow, "Sound: On  - F2"},
      {std::string(keys::kF1), kMouseLabelRow, "Mouse: On  - F1"},
      // With mouse control on, a click on a label acts as its key.
      {pty::MouseClick(kSoundLabelRow, 5), kSoundLabelRow, "Sound: Off - F2"},
      {pty::MouseClick(kMouseLabelRow, 5), kMouseLabelRow, "Mouse: Off - F1"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    t.Send(step.input);
    ASSERT_TRUE(
        Await([&] { return t.Text(step.row, kLabelColumn, 15) == step.label; }, step.label));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(MainBar(), Rows({kMainFirstItem + 1})) << t.Dump();
  }
  EXPECT_EQ(t.Cell(kMouseLabelRow, kLabelColumn).fg, mouse_fg);

  // Mouse control is off now: a click on Klondike is ignored. The Down after it is
  // handled only once the click has been, so the bar's move shows the click was seen.
  t.Send(pty::MouseClick(kMainFirstItem, 35));
  t.Send(keys::kDown);
  ASSERT_TRUE(AwaitMainBar(kMainFirstItem + 2));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(GameMenuGone()) << t.Dump();
}

TEST_F(MenuE2e, InstructionsShowTheHelpUntilAnyInputThenTheGameMenuIsBackExactly) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  t.Send(keys::kEnter);
  ASSERT_TRUE(AwaitGameMenu(kGames[0]));
  ASSERT_TRUE(Settle());
  const std::string game_menu = t.ScreenText();
  const struct {
    const char* what;
    std::string input;
  } dismissals[] = {
      {"a letter", "x"},
      {"an extended key", std::string(keys::kDown)},
      {"a click", pty::MouseClick(3, 5)},
  };
  for (const auto& d : dismissals) {
    SCOPED_TRACE(d.what);
    t.Send("i");
    ASSERT_TRUE(
        Await([&] { return GameMenuGone() && t.ScreenText() != game_menu; }, "the help screen"));
    ASSERT_TRUE(Settle());
    // The help is an image of its own, not the menu's background.
    EXPECT_FALSE(MainMenuShown()) << t.Dump();
    t.Send(d.input);
    ASSERT_TRUE(AwaitScreen(game_menu, "the game menu back after the help"));
    // The dismissing input is used up: F2 is handled after it, so if the Down had reached
    // the menu the bar would have moved by the time the label changes.
    t.Send(keys::kF2);
    ASSERT_TRUE(Await([&] { return t.Text(kSoundLabelRow, kLabelColumn, 15) == "Sound: Off - F2"; },
                      "the sound label to flip"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(GameBar(), Rows({kGameFirstItem})) << t.Dump();
    t.Send(keys::kF2);
    ASSERT_TRUE(AwaitScreen(game_menu, "the sound label flipped back"));
  }
}

TEST_F(MenuE2e, ShellEscapeRunsTheShellInCookedModeAndRestoresTheScreen) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  for (const bool in_game_menu : {false, true}) {
    SCOPED_TRACE(in_game_menu ? "from the game menu" : "from the main menu");
    if (in_game_menu) {
      t.Send(keys::kEnter);
      ASSERT_TRUE(AwaitGameMenu(kGames[0]));
    }
    ASSERT_TRUE(Settle());
    const std::string before = t.ScreenText();
    const pty::MouseMode mouse_before = t.mouse_mode();
    t.Send("@");
    // The whole screen: the normal screen may still show an earlier shell's lines at first.
    const std::string banner = "Type 'exit' to return to Korvane";
    std::string expected =
        banner + std::string(80 - banner.size(), ' ') + "\n$ " + std::string(78, ' ') + "\n";
    for (int r = 3; r <= 25; ++r) expected += std::string(80, ' ') + "\n";
    ASSERT_TRUE(AwaitScreen(expected, "the shell banner on row 1 and the prompt on row 2"));
    const auto modes = t.LineModes();
    ASSERT_TRUE(modes.has_value());
    EXPECT_TRUE(modes->c_lflag & ECHO);
    EXPECT_TRUE(modes->c_lflag & ICANON);
    EXPECT_EQ(t.mouse_mode(), pty::MouseMode::kNone) << "mouse reports would reach the shell";
    EXPECT_TRUE(t.cursor_visible());

    t.Send("echo shell-$((6*7))\r");
    ASSERT_TRUE(Await([&] { return t.ScreenText().find("shell-42") != std::string::npos; },
                      "the shell's answer"));
    t.Send("exit\r");
    ASSERT_TRUE(AwaitScreen(before, "the screen from before the shell"));
    EXPECT_EQ(t.mouse_mode(), mouse_before);
  }
  // The game menu still takes keys.
  t.Send(keys::kEsc);
  ASSERT_TRUE(Await([&] { return GameMenuGone() && MainMenuShown(); }, "the main menu"));
}

}  // namespace
}  // namespace korvane::e2e

namespace korvane::e2e {
namespace {

// Containers and scripts often run with the plain C locale; the glyphs must still show.
TEST_F(KorvaneTest, ThePlainCLocaleStillShowsTheGlyphs) {
  Options options;
  options.env = {"LC_ALL=C"};
  auto& t = Start(options);
  ASSERT_TRUE(AwaitMainMenu());
  // The shadow is drawn after the frame: wait for the very cells that are checked.
  const auto corner = [&] { return t.Text(layout::kMainTop, 31, 1); };
  const auto shadow = [&] { return t.Text(layout::kMainTop + 8, 33, 1); };
  ASSERT_TRUE(Await([&] { return corner() == "\u2553" && shadow() == "\u2588"; },
                    "the frame's top-left corner and the shadow's full block"));
}

}  // namespace
}  // namespace korvane::e2e
