/*
 * Checks how a list of arguments becomes an action, a DOS command tail, the assist flag, solver
 * arguments or an error text, and which tails select monochrome. The first two tests hand rows of
 * argument lists straight to ParseCommandLine. The third gives a tail to a test PC and judges what
 * the PC hands back. No row depends on another.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

using Action = app::CommandLine::Action;

TEST(CommandLine, OptionsAndTheDosTail) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string tail;
    // Rows that leave this out expect assist off, but only kRun rows compare it, so {"--assist",
    // "--stats"} says nothing about the flag.
    bool assist = false;
  } cases[] = {
      {{}, Action::kRun, ""},
      {{"/M"}, Action::kRun, "/M"},
      {{"M", "X"}, Action::kRun, "M X"},
      {{"/M "}, Action::kRun, "/M "},
      {{"--help"}, Action::kHelp, ""},
      {{"/m", "--version"}, Action::kVersion, ""},
      {{"--stats"}, Action::kStats, ""},
      {{"--bogus"}, Action::kUsageError, ""},
      {{"--", "--help"}, Action::kRun, "--help"},
      {{"--solve", "castle", "7", "--keys"}, Action::kSolve, ""},
      {{"--win-rates", "--count", "5"}, Action::kWinRates, ""},
      {{"/M", "--solve"}, Action::kUsageError, ""},
      {{"-h"}, Action::kHelp, ""},
      {{"-H"}, Action::kHelp, ""},
      {{"-?"}, Action::kHelp, ""},
      {{"/?"}, Action::kHelp, ""},
      {{"/M", "/?"}, Action::kHelp, ""},
      {{"--", "-h"}, Action::kRun, "-h"},
      {{"-hx"}, Action::kRun, "-hx"},
      {{"?"}, Action::kRun, "?"},
      {{"--assist"}, Action::kRun, "", true},
      {{"--assist", "/M"}, Action::kRun, "/M", true},
      {{"/M", "--assist"}, Action::kRun, "/M", true},
      {{"--assist", "--assist"}, Action::kRun, "", true},
      {{"--", "--assist"}, Action::kRun, "--assist", false},
      {{"--assist", "--stats"}, Action::kStats, ""},
      {{"--assist", "--solve", "1", "2"}, Action::kUsageError, ""},
      {{"--assistance"}, Action::kUsageError, ""},
  };
  for (const Case& c : cases) {
    const app::CommandLine cl = app::ParseCommandLine(c.args);
    EXPECT_EQ(cl.action, c.action) << ::testing::PrintToString(c.args);
    if (c.action == Action::kRun) {
      EXPECT_EQ(cl.tail, c.tail);
      EXPECT_EQ(cl.assist, c.assist) << ::testing::PrintToString(c.args);
    }
    // The action is tested first because back() needs a non-empty list; the one row without
    // arguments expects kRun.
    if (c.action == Action::kUsageError && c.args.back() == "--bogus") {
      EXPECT_NE(cl.error.find("--bogus"), std::string::npos);
    }
    if (c.action == Action::kSolve || c.action == Action::kWinRates) {
      // The solver gets whatever follows the first argument, in order: "--solve castle 7 --keys"
      // gives castle, 7 and --keys.
      EXPECT_EQ(cl.solver_args, std::vector<std::string>(c.args.begin() + 1, c.args.end()));
    }
  }
}

TEST(CommandLine, UsageErrorsNameTheArgumentAndWhatIsAllowed) {
  // A std::string, so that the rows can join a literal to it with +.
  const std::string options =
      "; the options are --assist, --stats, --solve, --win-rates, --help and --version";
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--frob"}, "unrecognised option '--frob'" + options},
      {{"/M", "--bogus", "1"}, "unrecognised option '--bogus'" + options},
      {{"/M", "--solve", "nestor", "7"},
       "'--solve' must be the first argument, before '/M': korvane --solve ..."},
      {{"x", "y", "--win-rates"},
       "'--win-rates' must be the first argument, before 'x': korvane --win-rates ..."},
  };
  for (const auto& c : cases) {
    const app::CommandLine cl = app::ParseCommandLine(c.args);
    EXPECT_EQ(cl.action, Action::kUsageError) << ::testing::PrintToString(c.args);
    // The whole text must match. With x, y and --win-rates the message quotes x, the first
    // argument, not the one just before the option.
    EXPECT_EQ(cl.error, c.error);
  }
}

TEST(CommandLine, MonochromeOnlyForExactlyTheSwitch) {
  struct Case {
    std::string tail;
    bool mono;
  } cases[] = {
      {"/m", true},  {"   -m", true}, {"M", true},      {"/M ", false},
      {"/MONO", false}, {"M X", false}, {"", false}, {"-/M", false},
  };
  // Leading blanks are accepted and a trailing one is not: "   -m" selects monochrome, "/M " does
  // not.
  for (const Case& c : cases) {
    testing::TestPc t({.command_tail = c.tail});
    EXPECT_EQ(app::TailSelectsMonochrome(t.pc->CommandTail()), c.mono) << "'" << c.tail << "'";
  }
}

}  // namespace
}  // namespace korvane
