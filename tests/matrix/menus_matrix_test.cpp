// The menus' screens in every terminal of the matrix: the main menu and a game menu, the help
// screen and the high-score table and back, a resize, Ctrl+Z and fg, the shell escape, a
// click, and the farewell left at exit; monochrome with /M and the end by "q".
#include <gtest/gtest.h>

#include "e2e/korvane_session.h"
#include "matrix/matrix_test.h"
#include "pty/pty_terminal.h"

namespace korvane::matrix {
namespace {

namespace keys = pty::keys;
using namespace e2e::layout;

const ScreenCheck kMainMenu = ShowingAt(kMainTop, kMainTitleColumn, " Korvane ");
const ScreenCheck kKlondikeMenu = ShowingAt(kGameTop, 44, " Klondike ");
const ScreenCheck kNotAMenu = [](const LoggedScreenRecord& s) {
  return !kMainMenu(s) && !kKlondikeMenu(s) && s.state == "live";
};
constexpr const char* kFarewell = "Thank you for playing Korvane.";

using MenusMatrix = MatrixTest;

TEST_P(MenusMatrix, MenusHelpScoresResizeStopShellEscapeAndTheFarewellByAClick) {
  ASSERT_TRUE(StartKorvane({}, MouseOn()));
  ASSERT_TRUE(AwaitScreen("the main menu", kMainMenu, /*fresh=*/false));
  Type(keys::kDown);
  ASSERT_TRUE(AwaitScreen("the bar on Castle", kMainMenu));
  Type(keys::kUp);
  ASSERT_TRUE(AwaitScreen("the bar back on Klondike", kMainMenu));
  Type(keys::kEnter);
  ASSERT_TRUE(AwaitScreen("Klondike's game menu", kKlondikeMenu));
  Type("i");
  ASSERT_TRUE(AwaitScreen("the help screen", kNotAMenu));
  Type("x");
  ASSERT_TRUE(AwaitScreen("the game menu after the help", kKlondikeMenu));
  Type("h");
  ASSERT_TRUE(AwaitScreen("the high-score table", Showing("Hi Scores for")));
  Type("x");
  ASSERT_TRUE(AwaitScreen("the game menu after the table", kKlondikeMenu));
  Type("e");
  ASSERT_TRUE(AwaitScreen("the main menu again", kMainMenu));

  // Smaller than the page: the notice, which the terminal library draws; then back, and
  // larger, where the rest is black.
  Resize(20, 70);
  ASSERT_TRUE(AwaitTerminal("the size notice", [](const TerminalScreen& s) {
    return s.Shows("Korvane needs a terminal of at least 80 x 25");
  }));
  Resize(25, 80);
  ASSERT_TRUE(AwaitScreen("the main menu at 80 x 25 again", kMainMenu));
  Resize(28, 90);
  ASSERT_TRUE(AwaitScreen("the main menu on a larger terminal", [](const LoggedScreenRecord& s) {
    return kMainMenu(s) && s.rows == 28 && s.columns == 90;
  }));
  Resize(25, 80);
  ASSERT_TRUE(AwaitScreen("the main menu at 80 x 25 once more", [](const LoggedScreenRecord& s) {
    return kMainMenu(s) && s.rows == 25 && s.columns == 80;
  }));

  // Ctrl+Z stops it and the shell has the terminal (screen, with no alternate screen, keeps
  // the menu above the shell's lines); fg brings the same screen back.
  Type("\x1a");
  ASSERT_TRUE(AwaitTerminal("the shell's word on the stopped job",
                            [](const TerminalScreen& s) { return s.Shows("Stopped"); }));
  Type("fg\r");
  ASSERT_TRUE(AwaitScreen("the main menu after fg", kMainMenu));

  // The shell escape: the banner left for the shell, then the menu back after "exit".
  Type("@");
  ASSERT_TRUE(AwaitScreen("the banner left for the shell",
                          LeftForShell("shell", "Type 'exit' to return to Korvane")));
  ASSERT_TRUE(AwaitTerminal("the shell's prompt under the banner", [](const TerminalScreen& s) {
    return s.Shows("Type 'exit' to return to Korvane") && s.Shows("$ ");
  }));
  Type("exit\r");
  ASSERT_TRUE(AwaitScreen("the main menu after the shell", kMainMenu));

  // A click on "Exit to DOS": the farewell stays on the terminal, the prompt under it.
  Type(pty::MouseClick(kMainFirstItem + 5, 35));
  ASSERT_TRUE(AwaitScreen("the farewell left at exit", LeftForShell("final", kFarewell)));
}

TEST_P(MenusMatrix, MonochromeMenusAGameAndTheEndByQ) {
  ASSERT_TRUE(StartKorvane({"/M"}, MouseOn()));
  ASSERT_TRUE(AwaitScreen("the monochrome main menu", kMainMenu, /*fresh=*/false));
  Type(keys::kEnter);
  ASSERT_TRUE(AwaitScreen("Klondike's game menu", kKlondikeMenu));
  Type("p");
  ASSERT_TRUE(AwaitScreen("Klondike's deal", Showing("[ Quit - Esc ]")));
  Type("QX");
  ASSERT_TRUE(AwaitScreen("a card turned from the stock", Showing("23")));
  Type(pty::MouseClick(24, 5));  // [ Quit - Esc ]
  ASSERT_TRUE(AwaitScreen("the score box", Showing("Your Score was")));
  Type(" ");  // a score of 0 enters no table
  ASSERT_TRUE(AwaitScreen("the main menu", kMainMenu));
  Type("q");
  ASSERT_TRUE(AwaitScreen("the last screen left at exit", [](const LoggedScreenRecord& s) {
    return s.state == "final";
  }));
}

INSTANTIATE_TEST_SUITE_P(Terminals, MenusMatrix, ::testing::ValuesIn(AllTerminalKinds()), KindName);

}  // namespace
}  // namespace korvane::matrix
