// How the real binary ends and what it leaves behind, terminal sizes, and the command line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <chrono>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/korvane_session.h"
#include "pty/captured_run.h"

namespace korvane::e2e {
namespace {

using namespace layout;
using pty::Colour;
namespace keys = pty::keys;

const std::string kBlankRow(80, ' ');

bool IsBlack(const Colour& c) {
  return c.kind == Colour::Kind::kDefault ||
         (c.kind == Colour::Kind::kIndexed && (c.index == 0 || c.index == 16));
}

class ExitE2e : public KorvaneTest {};

TEST_F(ExitE2e, LeavingFromTheMainMenuShowsTheFarewellOnABlackScreen) {
  const struct {
    const char* what;
    std::vector<std::string> inputs;
  } ways[] = {
      {"Esc", {std::string(keys::kEsc)}},
      {"the hot key of Exit to DOS", {"E"}},
      {"Enter on Exit to DOS", {std::string(keys::kUp), std::string(keys::kEnter)}},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    auto& t = Start();
    ASSERT_TRUE(AwaitMainMenu());
    for (const auto& input : way.inputs) t.Send(input);
    const auto status = t.WaitExit();
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << ExitDescription(status) << "\n"
        << t.Dump();
    EXPECT_EQ(t.Row(1), kBlankRow) << t.Dump();
    EXPECT_NE(t.Row(2).find("Korvane"), std::string::npos) << t.Dump();
    for (int r = 3; r <= 25; ++r) EXPECT_EQ(t.Row(r), kBlankRow) << "row " << r << "\n" << t.Dump();
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; c += 7)
        ASSERT_TRUE(IsBlack(t.Cell(r, c).bg))
            << "cell " << r << "," << c << " bg " << t.Cell(r, c).bg.ToString();
    EXPECT_TRUE(TerminalRestored());
  }
}

TEST_F(ExitE2e, LowerCaseQEndsAtOnceLeavingTheMenuReadable) {
  for (const bool in_game_menu : {false, true}) {
    SCOPED_TRACE(in_game_menu ? "in the game menu" : "in the main menu");
    auto& t = Start();
    ASSERT_TRUE(AwaitMainMenu());
    if (in_game_menu) {
      t.Send(keys::kEnter);
      ASSERT_TRUE(Await([&] { return GameMenuShown(" Klondike ", 44); }, "the game menu"));
    }
    // Upper-case Q is no key of these menus: the Down after it still moves the bar.
    t.Send("Q");
    t.Send(keys::kDown);
    const int frame = in_game_menu ? kGameFrameColumn : kMainFrameColumn;
    const int second = in_game_menu ? kGameFirstItem + 1 : kMainFirstItem + 1;
    ASSERT_TRUE(Await([&] { return BarOn(second, frame); }, "the bar on the second item"));
    ASSERT_TRUE(t.running());

    ASSERT_TRUE(Settle());
    const std::string before = t.ScreenText();
    t.Send("q");
    const auto status = t.WaitExit();
    ASSERT_TRUE(status.has_value()) << t.Dump();
    EXPECT_TRUE(ScrolledBy(before, t.ScreenText()).has_value())
        << "the menu screen is not what stays; rows that differ:\n"
        << RowDiff(before, t.ScreenText());
    EXPECT_TRUE(TerminalRestored());
  }
}

TEST_F(ExitE2e, AMissingDataFileIsReportedAndEndsTheProgram) {
  Options options;
  options.with_data = false;
  auto& t = Start(options);
  const auto status = t.WaitExit();
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << ExitDescription(status);
  EXPECT_EQ(t.Text(1, 1, 15), "Korvane error: ") << t.Dump();
  EXPECT_EQ(t.Row(2), kBlankRow);
  EXPECT_EQ(t.Row(3).rfind(
                "I could not find the file Korvane.img in the folder KORVANE_HOME names.", 0),
            0u)
      << t.Dump();
  EXPECT_NE(t.Row(4).find("re-run Korvane"), std::string::npos) << t.Dump();
  EXPECT_EQ(t.Cell(1, 1).fg, Colour::Indexed(203)) << "light red: " << t.Cell(1, 1).fg.ToString();
  EXPECT_EQ(t.Cell(3, 1).fg, Colour::Indexed(87)) << "light cyan: " << t.Cell(3, 1).fg.ToString();
  // Below the message: where it looked, and the cursor under that.
  EXPECT_EQ(t.Row(5), kBlankRow);
  EXPECT_EQ(t.Row(6).rfind("I looked in " + dir().game() + ", the folder KORVANE_HOME names.", 0),
            0u)
      << t.Dump();
  EXPECT_EQ(t.Row(7).rfind("Unset KORVANE_HOME, or set it to the folder", 0), 0u) << t.Dump();
  EXPECT_EQ(t.cursor_row(), 9) << t.Dump();
  EXPECT_EQ(t.cursor_column(), 1);
  EXPECT_TRUE(TerminalRestored());
}

TEST_F(ExitE2e, AMissingHelpFileIsReportedWhenItsInstructionsAreAskedFor) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  // DOS names are case-insensitive: remove Nestor's help whatever its case on disk.
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir().game())) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "HELP4" || name == "HELP4.") removed += std::filesystem::remove(entry.path());
  }
  ASSERT_EQ(removed, 1) << "no help file for game 4 in " << dir().game();
  t.Send("n");
  ASSERT_TRUE(Await([&] { return GameMenuShown(" Nestor ", 46); }, "Nestor's game menu"));
  t.Send("i");
  const auto status = t.WaitExit();
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_EQ(t.Text(1, 1, 14), "Korvane error:") << t.Dump();
  EXPECT_EQ(
      t.Row(3).rfind("I could not find the file Help4 in the folder KORVANE_HOME names.", 0), 0u)
      << t.Dump();
  EXPECT_EQ(t.Row(6).rfind("I looked in " + dir().game() + ",", 0), 0u) << t.Dump();
  EXPECT_EQ(t.cursor_row(), 9);
  EXPECT_TRUE(TerminalRestored());
}

TEST_F(ExitE2e, TerminationSignalsRestoreTheTerminalAndLeaveTheScreenReadable) {
  for (const int signo : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signo));
    auto& t = Start();
    ASSERT_TRUE(AwaitMainMenu());
    ASSERT_TRUE(Settle());
    const std::string before = t.ScreenText();
    t.Signal(signo);
    const auto status = t.WaitExit();
    ASSERT_TRUE(status.has_value()) << "still running after the signal\n" << t.Dump();
    EXPECT_TRUE(ScrolledBy(before, t.ScreenText()).has_value())
        << ExitDescription(status) << "; rows that differ:\n"
        << RowDiff(before, t.ScreenText());
    EXPECT_TRUE(TerminalRestored()) << ExitDescription(status);
  }
}

// Ctrl+Z is a game key; a stop request from outside hands the terminal back and takes it
// again (under the test's orphaned process group the system discards the stop itself).
TEST_F(ExitE2e, AStopRequestHandsTheTerminalBackAndTakesItAgain) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  const ScreenCells before = CellsOf(t);
  const pty::MouseMode mouse_before = t.mouse_mode();
  ASSERT_NE(mouse_before, pty::MouseMode::kNone);
  t.Signal(SIGTSTP);
  // Keys still arrive one by one, so the terminal is raw again.
  t.Send(keys::kDown);
  ASSERT_TRUE(Await([&] { return BarOn(kMainFirstItem + 1, kMainFrameColumn); },
                    "the bar on the second item"));
  t.Send(keys::kUp);
  ASSERT_TRUE(AwaitCells(before, "the menu as before"));
  EXPECT_EQ(t.mouse_mode(), mouse_before);
  EXPECT_TRUE(t.alt_screen());
  EXPECT_TRUE(t.running());
}

// Ctrl+Z is a stop request, not a key: the terminal is handed back (the normal screen, the
// shell's line modes) and taken again. Under the test's pseudo-terminal the program leads an
// orphaned process group, where the system discards the stop itself, so the screen comes back
// at once: the same screen, the bar where it was.
TEST_F(ExitE2e, CtrlZHandsTheTerminalBackAndTheSameScreenReturns) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  t.Send(keys::kDown);
  ASSERT_TRUE(Await([&] { return BarOn(kMainFirstItem + 1, kMainFrameColumn); },
                    "the bar on the second item"));
  ASSERT_TRUE(Settle());
  const ScreenCells before = CellsOf(t);
  const size_t sent_before = t.output().size();
  t.Send("\x1a");
  const auto handed_back_and_taken = [&] {
    const std::string since = t.output().substr(sent_before);
    const size_t left = since.find("\033[?1049l");
    return left != std::string::npos && since.find("\033[?1049h", left) != std::string::npos;
  };
  ASSERT_TRUE(Await(handed_back_and_taken, "the normal screen, then the program's again"));
  ASSERT_TRUE(AwaitCells(before, "the menu as before, bar on the second item"));
  EXPECT_TRUE(t.alt_screen());
  EXPECT_NE(t.mouse_mode(), pty::MouseMode::kNone);
  const auto modes = t.LineModes();
  ASSERT_TRUE(modes.has_value());
  EXPECT_FALSE(modes->c_lflag & ICANON) << "raw again";
  EXPECT_TRUE(t.running());
}

// A stop request (kill -TSTP) may land at any moment of the shutdown, also after the
// terminal library has let its screen go: the program still ends with its farewell.
TEST_F(ExitE2e, StopSignalsDuringTheShutdownNeitherCrashNorStopIt) {
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto& t = Start();
    ASSERT_TRUE(AwaitMainMenu());
    // The storm starts while the menu waits, so that the Esc lands in the middle of it.
    for (int sent = 0; sent < 200 && t.running(); ++sent) {
      if (sent == 20) t.Send(keys::kEsc);
      t.Signal(SIGTSTP);
      t.Pump(pty::Millis(1));
    }
    const auto status = t.WaitExit();
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << ExitDescription(status) << "\n"
        << t.Dump();
    EXPECT_NE(t.Row(2).find("Korvane"), std::string::npos) << t.Dump();
    EXPECT_TRUE(TerminalRestored());
  }
}

TEST_F(ExitE2e, ASmallTerminalShowsANoticeUntilItIsBigEnough) {
  Options options;
  options.rows = 20;
  options.columns = 70;
  auto& t = Start(options);
  const auto notice_shown = [&] {
    return !MainMenuShown() && t.ScreenText().find("80 x 25") != std::string::npos;
  };
  ASSERT_TRUE(Await(notice_shown, "a notice naming the 80 x 25 it needs"));
  EXPECT_TRUE(t.running());

  t.Resize(25, 80);
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  const std::string menu = t.ScreenText();

  // Shrinking while the menu waits brings the notice back; growing again the same screen.
  t.Resize(24, 80);
  ASSERT_TRUE(Await(notice_shown, "the notice again at 80 x 24"));
  t.Resize(25, 80);
  ASSERT_TRUE(Await([&] { return t.ScreenText() == menu; }, "the menu screen as before"))
      << RowDiff(menu, t.ScreenText());

  // A larger terminal: the screen stays at the top left, the rest is blank.
  t.Resize(30, 100);
  ASSERT_TRUE(Await(
      [&] {
        if (!MainMenuShown()) return false;
        for (int r = 1; r <= 30; ++r)
          if (t.Text(r, 81, 20) != std::string(20, ' ')) return false;
        for (int r = 26; r <= 30; ++r)
          if (t.Row(r) != std::string(100, ' ')) return false;
        return true;
      },
      "the menu at the top left of a 100 x 30 terminal"));
  t.Send(keys::kEsc);
  ASSERT_TRUE(t.WaitExit().has_value());
}

// At 80 x 24, the default of most terminals, the terminal is asked to grow; one that does not
// leaves the notice, and Esc or q there ends the program with the terminal restored.
TEST_F(ExitE2e, AtEightyByTwentyFourTheTerminalIsAskedToGrowAndEscOrQLeaves) {
  for (const std::string_view leave : {keys::kEsc, std::string_view("q")}) {
    SCOPED_TRACE(leave == keys::kEsc ? "Esc" : "q");
    Options options;
    options.rows = 24;
    auto& t = Start(options);
    ASSERT_TRUE(Await(
        [&] {
          const std::string screen = t.ScreenText();
          return screen.find("at least 80 x 25 - this one is 80 x 24") != std::string::npos &&
                 screen.find("Esc or q leaves Korvane.") != std::string::npos;
        },
        "the notice with its way out"));
    EXPECT_NE(t.output().find("\033[8;25;80t"), std::string::npos) << "no request to grow";
    t.Send(leave);
    const auto status = t.WaitExit();
    ASSERT_TRUE(status.has_value()) << t.Dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ExitDescription(status);
    EXPECT_TRUE(TerminalRestored());
  }
}

// Leaving from the notice leaves it on the user's screen as it stood: the page it stood for
// (25 rows) would not fit, and would scroll.
TEST_F(ExitE2e, LeavingFromTheNoticeLeavesTheNoticeWhereItStood) {
  const struct {
    std::string_view leave;
    int rows, columns;
  } cases[] = {{keys::kEsc, 24, 80}, {"q", 24, 80}, {"q", 20, 70}};
  for (const auto& c : cases) {
    SCOPED_TRACE((c.leave == keys::kEsc ? "Esc at " : "q at ") + std::to_string(c.columns) +
                 " x " + std::to_string(c.rows));
    Options options;
    options.rows = c.rows;
    options.columns = c.columns;
    auto& t = Start(options);
    ASSERT_TRUE(Await([&] { return t.ScreenText().find("Esc or q leaves") != std::string::npos; },
                      "the notice"));
    ASSERT_TRUE(Settle());
    const std::string notice = t.ScreenText();
    t.Send(c.leave);
    const auto status = t.WaitExit();
    ASSERT_TRUE(status.has_value()) << t.Dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ExitDescription(status);
    EXPECT_TRUE(TerminalRestored());
    EXPECT_EQ(t.ScreenText(), notice) << RowDiff(notice, t.ScreenText());
  }
}

// Shrinking during a game shows the notice; growing back brings the same table, and a later
// shrink has the same way out.
TEST_F(ExitE2e, AShrinkDuringAGameAndAGrowBackRedrawTheSameScreen) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  t.Send(keys::kEnter);
  ASSERT_TRUE(Await([&] { return GameMenuShown(" Klondike ", 44); }, "Klondike's game menu"));
  t.Send("p");
  ASSERT_TRUE(Await([&] { return GameMenuGone() && !MainMenuShown(); }, "the game"));
  ASSERT_TRUE(Settle());
  const ScreenCells table = CellsOf(t);
  const auto notice_shown = [&] {
    return t.ScreenText().find("Esc or q leaves Korvane.") != std::string::npos;
  };
  t.Resize(24, 80);
  ASSERT_TRUE(Await(notice_shown, "the notice at 80 x 24"));
  t.Resize(25, 80);
  ASSERT_TRUE(AwaitCells(table, "the table as before"));
  t.Resize(20, 80);
  ASSERT_TRUE(Await(notice_shown, "the notice at 80 x 20"));
  t.Send("q");
  const auto status = t.WaitExit();
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ExitDescription(status);
  EXPECT_TRUE(TerminalRestored());
}

TEST_F(ExitE2e, MonochromeSwitchUsesTheMonochromeColours) {
  Options options;
  options.args = {"/M"};
  auto& t = Start(options);
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  // A monochrome display shows intensity and reverse video only: the toggle labels (0F hex)
  // are bright on black, the bar (7D hex) is reverse video; no colour anywhere.
  for (const int row : {kMouseLabelRow, kSoundLabelRow}) {
    const pty::CellInfo cell = t.Cell(row, kLabelColumn);
    EXPECT_EQ(cell.bg, Colour{}) << "row " << row << " bg " << cell.bg.ToString() << "\n"
                                 << t.Dump();
    EXPECT_EQ(cell.fg, Colour{}) << "row " << row << " fg " << cell.fg.ToString();
    EXPECT_TRUE(cell.bold) << "row " << row;
    EXPECT_FALSE(cell.reverse) << "row " << row;
  }
  EXPECT_TRUE(t.Cell(kMainFirstItem, 33).reverse) << "the bar on Klondike\n" << t.Dump();
  EXPECT_FALSE(t.Cell(kMainFirstItem + 1, 34).reverse) << "an item off the bar";
}

// A terminal without colours (vt100) plays in the monochrome colours: the bar is in reverse
// video and moves with the arrow keys, the items off it are not.
TEST_F(ExitE2e, ATerminalWithoutColoursShowsTheBarInReverseVideo) {
  Options options;
  options.unset = {"TERM"};
  options.env = {"TERM=vt100"};
  auto& t = Start(options);
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Await([&] { return t.Cell(kMainFirstItem, 33).reverse; }, "the bar on Klondike"));
  for (int row = kMainFirstItem + 1; row < kMainFirstItem + 6; ++row)
    EXPECT_FALSE(t.Cell(row, 34).reverse) << "row " << row << " off the bar\n" << t.Dump();
  t.Send(keys::kDown);
  ASSERT_TRUE(Await(
      [&] {
        return t.Cell(kMainFirstItem + 1, 33).reverse && !t.Cell(kMainFirstItem, 33).reverse;
      },
      "the bar on Castle"));
}

TEST(CommandLineE2e, OptionsAnswerOnTheRightStreamWithTheRightStatus) {
  TempGameDir dir(true);
  const std::vector<std::string> env = KorvaneEnvironment(dir);
  const struct {
    const char* option;
    int status;
    const char* out;  // text the stream must hold; nullptr: the stream stays empty
    const char* err;
  } cases[] = {
      {"--help", 0, "korvane", nullptr},
      {"--version", 0, KORVANE_VERSION, nullptr},
      {"--bogus", 2, nullptr, "--bogus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const pty::CapturedRun run = pty::RunCaptured(KORVANE_BINARY, {c.option}, env);
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), c.status);
    if (c.out) {
      EXPECT_NE(run.out.find(c.out), std::string::npos) << "stdout: " << run.out;
    } else {
      EXPECT_EQ(run.out, "");
    }
    if (c.err) {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << "stderr: " << run.err;
    } else {
      EXPECT_EQ(run.err, "");
    }
  }
}

// -h, -? and /? answer as --help does.
TEST(CommandLineE2e, TheShortWaysToAskForHelpPrintTheHelp) {
  TempGameDir dir(true);
  const std::vector<std::string> env = KorvaneEnvironment(dir);
  const pty::CapturedRun help = pty::RunCaptured(KORVANE_BINARY, {"--help"}, env);
  ASSERT_TRUE(help.finished);
  ASSERT_NE(help.out, "");
  for (const char* option : {"-h", "-?", "/?"}) {
    SCOPED_TRACE(option);
    const pty::CapturedRun run = pty::RunCaptured(KORVANE_BINARY, {option}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.out, help.out);
    EXPECT_EQ(run.err, "");
  }
}

// A setting that cannot be meant is told on the terminal as plain text, naming the variable,
// with exit status 2: no control sequence is sent, the line modes stay as they were.
TEST(CommandLineE2e, ABadSettingIsNamedAndLeavesTheTerminalUntouched) {
  TempGameDir dir(true);
  const struct {
    const char* setting;
    const char* variable;
  } cases[] = {
      {"KORVANE_SEED=abc", "KORVANE_SEED"},
      {"KORVANE_SEED=-3", "KORVANE_SEED"},
      {"KORVANE_SEED=99999999999999999999", "KORVANE_SEED"},
      {"KORVANE_AUDIO=off", "KORVANE_AUDIO"},
      {"KORVANE_MOUSE=yes", "KORVANE_MOUSE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    std::vector<std::string> env = KorvaneEnvironment(dir);
    std::erase_if(env, [&](const std::string& e) { return e.rfind(std::string(c.variable) + "=", 0) == 0; });
    env.push_back(c.setting);
    const pty::CapturedRun run = pty::RunCaptured(KORVANE_BINARY, {}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << run.status;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(std::string("korvane: ") + c.variable + " is '", 0), 0u) << run.err;

    pty::Launch launch;
    launch.program = KORVANE_BINARY;
    launch.env = env;
    pty::PtyTerminal t(launch);
    const auto modes_before = t.LineModes();
    ASSERT_TRUE(modes_before.has_value());
    const auto status = t.WaitExit();
    ASSERT_TRUE(status.has_value()) << t.Dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2);
    // The message alone, each newline sent as CR LF.
    const size_t lines = size_t(std::count(run.err.begin(), run.err.end(), '\n'));
    EXPECT_EQ(t.bytes_received(), run.err.size() + lines) << t.Dump();
    EXPECT_EQ(t.Row(1).rfind(std::string("korvane: ") + c.variable, 0), 0u) << t.Dump();
    const auto modes_after = t.LineModes();
    ASSERT_TRUE(modes_after.has_value());
    EXPECT_EQ(modes_after->c_lflag, modes_before->c_lflag);
    EXPECT_EQ(modes_after->c_iflag, modes_before->c_iflag);
    EXPECT_FALSE(t.alt_screen());
    EXPECT_EQ(t.mouse_mode(), pty::MouseMode::kNone);
  }
}

// Without a terminal there is nothing to play on: the reason on stderr, status 1, and nothing
// on stdout that could land in a pipe.
TEST(CommandLineE2e, WithoutATerminalTheRunEndsWithStatusOne) {
  TempGameDir dir(true);
  const pty::CapturedRun run = pty::RunCaptured(KORVANE_BINARY, {}, KorvaneEnvironment(dir));
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.status;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "korvane: standard input is not a terminal\n");
}

}  // namespace
}  // namespace korvane::e2e
