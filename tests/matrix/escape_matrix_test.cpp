// Esc in every terminal of the matrix, GNU screen above all, which holds a lone Esc back while
// the program tracks the mouse: in the main menu it shows the farewell, in a game it brings
// the score box, and with a pile chosen it lets the choice go.
#include <gtest/gtest.h>

#include "e2e/klondike_screen.h"
#include "matrix/matrix_test.h"
#include "pty/pty_terminal.h"

namespace korvane::matrix {
namespace {

namespace keys = pty::keys;
using e2e::klondike::kLetterRow;
using e2e::klondike::LetterColumn;

const ScreenCheck kMainMenu =
    ShowingAt(e2e::layout::kMainTop, e2e::layout::kMainTitleColumn, " Korvane ");

ScreenCheck PileA(bool chosen) {
  return [=](const LoggedScreenRecord& s) {
    return s.state == "live" && Lit(s, kLetterRow, LetterColumn(1)) == chosen;
  };
}

class EscapeMatrix : public MatrixTest {
 protected:
  // Klondike's deal with pile A chosen: the game reads keys.
  ::testing::AssertionResult PileAChosen() {
    if (auto r = StartKorvane(); !r) return r;
    if (auto r = AwaitScreen("the main menu", kMainMenu, /*fresh=*/false); !r) return r;
    Type(keys::kEnter);
    if (auto r = AwaitScreen("Klondike's game menu", Showing(" Klondike ")); !r) return r;
    Type("pA");
    return AwaitScreen("pile A chosen", PileA(true));
  }
};

TEST_P(EscapeMatrix, EscInTheMainMenuShowsTheFarewell) {
  ASSERT_TRUE(StartKorvane());
  ASSERT_TRUE(AwaitScreen("the main menu", kMainMenu, /*fresh=*/false));
  Type(keys::kEsc);
  ASSERT_TRUE(AwaitScreen("the farewell left at exit",
                          LeftForShell("final", "Thank you for playing Korvane.")));
}

TEST_P(EscapeMatrix, EscInAGameBringsTheScoreBox) {
  ASSERT_TRUE(PileAChosen());
  Type("A");
  ASSERT_TRUE(AwaitScreen("pile A let go", PileA(false)));
  Type(keys::kEsc);
  ASSERT_TRUE(AwaitScreen("the score box", Showing("Your Score was")));
}

TEST_P(EscapeMatrix, EscLetsAChosenPileGo) {
  ASSERT_TRUE(PileAChosen());
  Type(keys::kEsc);
  ASSERT_TRUE(AwaitScreen("pile A let go", PileA(false)));
}

INSTANTIATE_TEST_SUITE_P(Terminals, EscapeMatrix, ::testing::ValuesIn(MarkedTerminalKinds()),
                         KindName);

}  // namespace
}  // namespace korvane::matrix
