// The assist keys' screens in every terminal of the matrix: a hint's box on a lost deal, the
// give-up question drawn over the table and put back, and an undone stock turn, each shown
// cell for cell as the program sent it.
#include <gtest/gtest.h>

#include "e2e/klondike_screen.h"
#include "matrix/matrix_test.h"
#include "pty/pty_terminal.h"

namespace korvane::matrix {
namespace {

namespace keys = pty::keys;

// The deal of the matrix's seed is lost from the start, so a hint answers with its box.
constexpr const char* kLostText = "This deal can no longer be won.";
constexpr const char* kQuestion = "Give up this deal?";

ScreenCheck Without(std::string text) {
  return [text](const LoggedScreenRecord& s) {
    return s.state == "live" && !Showing(text)(s) && Showing("Deck-Q")(s);
  };
}

class AssistMatrix : public MatrixTest {};

TEST_P(AssistMatrix, AHintsBoxTheQuestionAndAnUndoneTurn) {
  ASSERT_TRUE(StartKorvane({"--assist"}));
  ASSERT_TRUE(AwaitScreen("the main menu",
                          ShowingAt(e2e::layout::kMainTop, e2e::layout::kMainTitleColumn,
                                    " Korvane "),
                          /*fresh=*/false));
  Type(keys::kEnter);
  ASSERT_TRUE(AwaitScreen("Klondike's game menu", Showing(" Klondike ")));
  Type("p");
  ASSERT_TRUE(AwaitScreen("the deal", ShowingAt(8, 10, "24")));
  const LoggedScreenRecord dealt = last_screen();

  Type("?");
  ASSERT_TRUE(AwaitScreen("the hint's box", Showing(kLostText)));
  Type("X");  // any key closes it
  ASSERT_TRUE(AwaitScreen("the box closed", Without(kLostText)));
  EXPECT_TRUE(SameText(last_screen(), dealt));

  Type(keys::kEsc);
  ASSERT_TRUE(AwaitScreen("the question", Showing(kQuestion)));
  Type("N");
  ASSERT_TRUE(AwaitScreen("the question closed", Without(kQuestion)));
  EXPECT_TRUE(SameText(last_screen(), dealt));

  Type("QX");
  ASSERT_TRUE(AwaitScreen("a card turned", ShowingAt(8, 10, "23")));
  Type("\x7f");  // Backspace as terminals send it
  ASSERT_TRUE(AwaitScreen("the turn undone", ShowingAt(8, 10, "24")));
  EXPECT_TRUE(SameText(last_screen(), dealt));

  Type(keys::kEsc);
  ASSERT_TRUE(AwaitScreen("the question again", Showing(kQuestion)));
  Type("Y");
  ASSERT_TRUE(AwaitScreen("the score box", Showing("Your Score was")));
}

INSTANTIATE_TEST_SUITE_P(Terminals, AssistMatrix, ::testing::ValuesIn(MarkedTerminalKinds()),
                         KindName);

}  // namespace
}  // namespace korvane::matrix
