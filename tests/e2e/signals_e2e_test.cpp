// Signals from outside, on the main menu and in a game: each whose default action would end the
// program ends it in order instead (terminal restored, the last screen kept, status 128 + the
// signal); faults restore the terminal before their default action; a broken pipe or a file
// grown past its limit ends nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/klondike_screen.h"

namespace korvane::e2e::klondike {
namespace {

namespace keys = pty::keys;

std::vector<int> EndingSignals() {
  return {SIGINT,    SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,  SIGUSR2,  SIGALRM, SIGVTALRM,
          SIGPROF,   SIGIO,   SIGPWR,    SIGSTKFLT, SIGXCPU, SIGRTMIN, SIGRTMAX};
}

std::string SignalName(int signo) {
  if (signo >= SIGRTMIN && signo <= SIGRTMAX) return "real-time signal " + std::to_string(signo);
  return strsignal(signo);
}

class SignalsE2e : public KlondikeTest {
 protected:
  // The main menu, or a Klondike game dealt with sound off (the deal is quick then).
  ::testing::AssertionResult Reach(bool in_game) {
    if (auto r = AwaitMainMenu(); !r) return r;
    if (!in_game) return Settle();
    term().Send(keys::kF2);
    if (auto r = Await(
            [&] { return term().Text(layout::kSoundLabelRow, 2, 15) == "Sound: Off - F2"; },
            "sound off");
        !r)
      return r;
    Klondike dealt;
    return PlayGame(dealt);
  }
};

TEST_F(SignalsE2e, EachSignalThatWouldEndTheProgramEndsItInOrder) {
  for (const bool in_game : {false, true}) {
    for (const int signo : EndingSignals()) {
      SCOPED_TRACE(SignalName(signo) + (in_game ? " in a game" : " on the main menu"));
      auto& t = Start();
      ASSERT_TRUE(Reach(in_game));
      const std::string before = t.ScreenText();
      t.Signal(signo);
      const auto status = t.WaitExit();
      ASSERT_TRUE(status.has_value()) << "still running after the signal\n" << t.Dump();
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + signo)
          << ExitDescription(status);
      EXPECT_TRUE(ScrolledBy(before, t.ScreenText()).has_value())
          << "rows that differ:\n" << RowDiff(before, t.ScreenText());
      EXPECT_TRUE(TerminalRestored());
    }
  }
}

TEST_F(SignalsE2e, AFaultRestoresTheTerminalBeforeItsDefaultAction) {
  for (const int signo : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP}) {
    SCOPED_TRACE(SignalName(signo));
    auto& t = Start();
    ASSERT_TRUE(Reach(false));
    t.Signal(signo);
    const auto status = t.WaitExit();
    ASSERT_TRUE(status.has_value()) << "still running after the signal\n" << t.Dump();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signo) << ExitDescription(status);
    EXPECT_TRUE(TerminalRestored());
  }
}

TEST_F(SignalsE2e, ABrokenPipeOrAFileSizeSignalEndsNothing) {
  for (const bool in_game : {false, true}) {
    SCOPED_TRACE(in_game ? "in a game" : "on the main menu");
    auto& t = Start();
    ASSERT_TRUE(Reach(in_game));
    t.Signal(SIGPIPE);
    t.Signal(SIGXFSZ);
    // Still playing: a key after the signals is served.
    if (in_game) {
      t.Send("Q");
      ASSERT_TRUE(Await([&] { return LabelColourMismatch(t, "Deck-Q").empty(); },
                        "Deck-Q lit after the signals"));
    } else {
      t.Send(keys::kDown);
      ASSERT_TRUE(Await([&] { return BarOn(layout::kMainFirstItem + 1, layout::kMainFrameColumn); },
                        "the bar on the second item after the signals"));
    }
    EXPECT_TRUE(t.running());
  }
}

}  // namespace
}  // namespace korvane::e2e::klondike
