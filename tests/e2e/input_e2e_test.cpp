// Terminal input that does not come as it should: a pointer report cut short, a button whose
// release never comes, and GNU screen, which holds a lone Esc back while the mouse is on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/korvane_session.h"

namespace korvane::e2e {
namespace {

using namespace layout;
namespace keys = pty::keys;

// A report in the older form ("ESC [ M" and three characters, 32 plus each value).
std::string OlderFormReport(int code, int row, int column) {
  return std::string("\033[M") + char(32 + code) + char(32 + column) + char(32 + row);
}

constexpr std::string_view kFocusOut = "\033[O";
constexpr std::string_view kFocusIn = "\033[I";

// Descriptions whose mouse key is the SGR prefix, and ones whose mouse key is the older
// form's prefix (which the terminal library then reads itself).
const char* const kTerminalTypes[] = {"xterm-256color", "screen-256color", "tmux-256color"};

class InputE2e : public KorvaneTest {
 protected:
  pty::PtyTerminal& StartAs(const std::string& term_type) {
    Options options;
    options.env = {"TERM=" + term_type};
    return Start(options);
  }
  bool NoticeShown() {
    return !MainMenuShown() && term().ScreenText().find("80 x 25") != std::string::npos;
  }
  ::testing::AssertionResult AwaitMainBar(int row) {
    return Await(
        [&] { return BarRows(kMainFirstItem, 6, kMainFrameColumn) == std::vector<int>{row}; },
        "the main menu bar on row " + std::to_string(row));
  }
};

// The rest of a report that never comes holds nothing up: a resize is answered, and once
// the gap has passed the keys are keys.
TEST_F(InputE2e, APointerReportCutShortIsDroppedAndTheKeysAfterItAct) {
  for (const char* term_type : kTerminalTypes) {
    SCOPED_TRACE(term_type);
    auto& t = StartAs(term_type);
    ASSERT_TRUE(AwaitMainMenu());
    ASSERT_TRUE(Settle());
    t.Send("\033[M ");  // the prefix and one of three characters
    t.Resize(24, 80);
    ASSERT_TRUE(Await([&] { return NoticeShown(); }, "the size notice at 80 x 24"));
    t.Resize(25, 80);
    ASSERT_TRUE(AwaitMainMenu());
    // Longer than the gap after which what was held is dropped.
    ASSERT_TRUE(t.WaitQuiet(pty::Millis(300)));
    t.Send(keys::kDown);
    ASSERT_TRUE(AwaitMainBar(kMainFirstItem + 1));
    t.Send("c");  // Castle's hot key: a key, not part of a report
    ASSERT_TRUE(Await([&] { return GameMenuShown(" Castle ", 46); }, "Castle's game menu"));
  }
}

TEST_F(InputE2e, AClickInTheOlderFormPicksTheItem) {
  for (const char* term_type : kTerminalTypes) {
    SCOPED_TRACE(term_type);
    auto& t = StartAs(term_type);
    ASSERT_TRUE(AwaitMainMenu());
    t.Send(OlderFormReport(0, kMainFirstItem + 3, 35) + OlderFormReport(3, kMainFirstItem + 3, 35));
    ASSERT_TRUE(Await([&] { return GameMenuShown(" Nestor ", 46); }, "Nestor's game menu"));
  }
}

// A press on no item keeps the menu waiting for the release; losing the focus lets the button
// go, and the keys typed meanwhile and after act.
TEST_F(InputE2e, AButtonStillDownWhenTheFocusGoesIsLetGo) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_NE(t.output().find("\033[?1004h"), std::string::npos) << "focus reports not asked for";
  t.Send(pty::MousePress(3, 5));
  t.Send(keys::kDown);
  t.Send(kFocusOut);
  t.Send(keys::kDown);
  ASSERT_TRUE(AwaitMainBar(kMainFirstItem + 2));
  // Focus reports are no keys: neither moves the bar nor picks anything.
  ASSERT_TRUE(Settle());
  const ScreenCells menu = CellsOf(t);
  t.Send(std::string(kFocusIn) + std::string(kFocusOut) + std::string(kFocusIn));
  t.Send(keys::kUp);
  ASSERT_TRUE(AwaitMainBar(kMainFirstItem + 1));
  t.Send(keys::kDown);
  ASSERT_TRUE(AwaitCells(menu, "the menu as it was"));
  t.Send(keys::kEsc);
  ASSERT_TRUE(t.WaitExit().has_value()) << t.Dump();
  EXPECT_TRUE(TerminalRestored());
}

// A key long after a press with nothing since: the release was lost, and the key acts.
TEST_F(InputE2e, AKeyLongAfterAPressWithNothingSinceLetsTheButtonGo) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  t.Send(pty::MousePress(3, 5));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(t.WaitQuiet(pty::Millis(2300), pty::Millis(10000)));
  t.Send(keys::kDown);
  ASSERT_TRUE(AwaitMainBar(kMainFirstItem + 1));
}

// GNU screen names its session in STY. While pointer reports are on it holds a lone Esc
// back until the next key; so there the mouse stays off unless KORVANE_MOUSE=on asks for it.
TEST_F(InputE2e, InsideGnuScreenTheMouseIsOffUnlessAskedFor) {
  const struct {
    std::vector<std::string> env;
    bool pointer;
  } cases[] = {
      {{"STY=4242.pts-3.host"}, false},
      {{"STY=4242.pts-3.host", "KORVANE_MOUSE=on"}, true},
      {{"KORVANE_MOUSE=on"}, true},
      {{"STY=4242.pts-3.host", "KORVANE_MOUSE=none"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.env));
    Options options;
    options.env = c.env;
    auto& t = Start(options);
    ASSERT_TRUE(AwaitMainMenu());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(t.mouse_mode() != pty::MouseMode::kNone, c.pointer);
    EXPECT_EQ(t.output().find("\033[?1004h") != std::string::npos, c.pointer);
    EXPECT_NE(t.Row(kMouseLabelRow).find(c.pointer ? "Mouse: On " : "Mouse: Off"),
              std::string::npos)
        << t.Dump();
  }
}

// Screen, with the mouse on, sends the held Esc together with the next key: both are keys
// there. Esc leaves the game menu, and c then opens Castle's.
TEST_F(InputE2e, InsideGnuScreenAnEscThatComesWithTheNextKeyIsBothKeys) {
  Options options;
  options.env = {"STY=4242.pts-3.host", "KORVANE_MOUSE=on"};
  auto& t = Start(options);
  ASSERT_TRUE(AwaitMainMenu());
  t.Send(keys::kEnter);
  ASSERT_TRUE(Await([&] { return GameMenuShown(" Klondike ", 44); }, "Klondike's game menu"));
  t.Send("\033c");
  ASSERT_TRUE(Await([&] { return GameMenuShown(" Castle ", 46); }, "Castle's game menu"));
  t.Send("\033");
  ASSERT_TRUE(Await([&] { return MainMenuShown() && GameMenuGone(); }, "the main menu"));
  t.Send("\033\033");
  const auto status = t.WaitExit();
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << ExitDescription(status) << "\n" << t.Dump();
}

}  // namespace
}  // namespace korvane::e2e
