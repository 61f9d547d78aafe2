// The pty harness against tiny shell commands, so an end-to-end failure points at the program
// and not at the harness.
#include "pty/pty_terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <chrono>

#include "pty/captured_run.h"

namespace korvane::pty {
namespace {

using std::chrono::milliseconds;

// Runs the script under /bin/sh with a small fixed environment, so results don't depend on the
// variables of the machine running the tests. Entries in extra_env go after the fixed ones.
Launch Shell(const std::string& script, std::vector<std::string> extra_env = {}) {
  Launch launch;
  launch.program = "/bin/sh";
  launch.args = {"-c", script};
  launch.env = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "TERM=xterm-256color"};
  launch.env.insert(launch.env.end(), extra_env.begin(), extra_env.end());
  return launch;
}

// The script places "Hello" at row 3, column 5, so it fills columns 5 to 9. The space after the
// reset is column 10, X is column 11 in indexed colour 203, and Y is column 12 on an RGB
// background.
TEST(PtyTerminal, DecodesTextColoursAndAttributes) {
  PtyTerminal term(
      Shell("printf '\\033[2J\\033[3;5H\\033[1;31mHello\\033[0m \\033[38;5;203mX"
            "\\033[48;2;1;2;3mY\\033[0m\\033[4;1H\\342\\225\\223\\033[7mR\\033[0m'"));
  const auto status = term.WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);

  EXPECT_EQ(term.Text(3, 5, 5), "Hello") << term.Dump();
  EXPECT_EQ(term.Text(3, 1, 4), "    ");
  const CellInfo h = term.Cell(3, 5);
  EXPECT_EQ(h.ch, U'H');
  EXPECT_EQ(h.fg, Colour::Indexed(1)) << h.fg.ToString();
  EXPECT_TRUE(h.bold);
  EXPECT_EQ(h.bg, Colour{});
  EXPECT_FALSE(term.Cell(3, 10).bold);  // reset by SGR 0
  EXPECT_EQ(term.Cell(3, 11).fg, Colour::Indexed(203)) << term.Cell(3, 11).fg.ToString();
  const Colour rgb = term.Cell(3, 12).bg;
  EXPECT_EQ(rgb.kind, Colour::Kind::kRgb);
  EXPECT_EQ((std::array<int, 3>{rgb.red, rgb.green, rgb.blue}), (std::array<int, 3>{1, 2, 3}));
  // A box corner arrives as UTF-8 and reads back as one cell.
  EXPECT_EQ(term.Cell(4, 1).ch, U'\u2553');
  EXPECT_EQ(term.Text(4, 1, 2), "\u2553R");
  EXPECT_TRUE(term.Cell(4, 2).reverse);
  // The corner took column 1 and R column 2, so the cursor rests on column 3. Three UTF-8 bytes
  // counted as three cells would put it further right.
  EXPECT_EQ(term.cursor_row(), 4);
  EXPECT_EQ(term.cursor_column(), 3);
}

TEST(PtyTerminal, CountsBytesAndGivesTheExactEnvironment) {
  PtyTerminal term(Shell("printf '[%s][%s]' \"$FOO\" \"$HOME\"", {"FOO=bar"}));
  ASSERT_TRUE(term.WaitExit().has_value());
  // HOME is not among the variables given, so it expands to nothing. The output "[bar][]" is 5 + 2
  // = 7 bytes, with no newline to add to the count below.
  EXPECT_EQ(term.Text(1, 1, 9), "[bar][]  ") << term.Dump();
  EXPECT_EQ(term.bytes_received(), 7u);
}

TEST(PtyTerminal, SendsInputAndReadsLineModesAfterExit) {
  struct Case {
    const char* stty;
    bool echo;
    bool canonical;
  };
  // The first case switches echo and canonical input off; in the second, "true" changes nothing
  // and the terminal's initial modes must show.
  for (const Case& c : {Case{"stty -echo -icanon", false, false}, Case{"true", true, true}}) {
    SCOPED_TRACE(c.stty);
    PtyTerminal term(Shell(std::string(c.stty) +
                           "; printf 'ready\\n'; IFS= read -r line; printf 'got:%s' \"$line\""));
    // "ready" is printed after stty has run, so the input sent next meets the modes under test.
    ASSERT_TRUE(term.WaitForRow(1, "ready")) << term.Dump();
    term.Send("abc\r");
    ASSERT_TRUE(term.WaitForText("got:abc")) << term.Dump();
    ASSERT_TRUE(term.WaitExit().has_value());
    // Read after the child has ended: the modes it left behind must still be available then.
    const auto modes = term.LineModes();
    ASSERT_TRUE(modes.has_value());
    EXPECT_EQ((modes->c_lflag & ECHO) != 0, c.echo);
    EXPECT_EQ((modes->c_lflag & ICANON) != 0, c.canonical);
  }
}

// The script enters the alternate screen, turns on click reports in SGR form and hides the cursor,
// then blocks in read. That pause lets the test see these modes before the second printf undoes
// them.
TEST(PtyTerminal, TracksCursorMouseAndAlternateScreenModes) {
  PtyTerminal term(
      Shell("printf 'main\\033[?1049h\\033[?1000h\\033[?1006h\\033[?25lalt'; read x; "
            "printf '\\033[?1000l\\033[?25h\\033[?1049l'"));
  // "alt" is printed after the mode sequences, so once it is on the screen they have all been
  // processed and the checks below cannot run too early.
  ASSERT_TRUE(term.WaitFor([&] {
    return term.alt_screen() && term.Row(1).find("alt") != std::string::npos;
  })) << term.Dump();
  EXPECT_EQ(term.mouse_mode(), MouseMode::kClick);
  EXPECT_FALSE(term.cursor_visible());

  term.Send("\r");
  ASSERT_TRUE(term.WaitExit().has_value());
  EXPECT_FALSE(term.alt_screen());
  EXPECT_EQ(term.mouse_mode(), MouseMode::kNone);
  EXPECT_TRUE(term.cursor_visible());
  EXPECT_EQ(term.Text(1, 1, 4), "main") << term.Dump();  // the primary screen is back
}

TEST(PtyTerminal, ResizeReachesTheChildAndTheScreen) {
  // The shell runs a trap only once its foreground command has ended, so the short sleeps keep the
  // answer to WINCH quick. The trap is set before the first stty.
  PtyTerminal term(
      Shell("trap 'stty size; exit 0' WINCH; stty size; while :; do sleep 0.05; done"));
  // Seeing the first size proves that the trap is in place. A resize before that could go
  // unanswered, since WINCH is ignored by default, and the loop would never end.
  ASSERT_TRUE(term.WaitForRow(1, "25 80")) << term.Dump();
  term.Resize(30, 100);
  EXPECT_EQ(term.rows(), 30);
  EXPECT_EQ(term.columns(), 100);
  ASSERT_TRUE(term.WaitForText("30 100")) << term.Dump();
  const auto status = term.WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST(PtyTerminal, ReportsExitStatusSignalsAndTimeOuts) {
  {
    PtyTerminal term(Shell("exit 3"));
    const auto status = term.WaitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 3);
  }
  {
    // With exec, sleep takes the shell's place, so the signal reaches it directly and the status
    // shows death by SIGTERM.
    PtyTerminal term(Shell("exec sleep 30"));
    const auto start = std::chrono::steady_clock::now();
    // A timed-out wait gives no status and leaves the child running, so a later WaitExit can still
    // collect it. The 2 second bound shows that the wait did not last the 30 seconds of the sleep.
    EXPECT_FALSE(term.WaitExit(milliseconds(200)).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(2000));
    EXPECT_TRUE(term.running());
    term.Signal(SIGTERM);
    const auto status = term.WaitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
  }
  {
    // A wait for text that never comes ends at its deadline.
    PtyTerminal term(Shell("exec sleep 30"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(term.WaitForText("never", milliseconds(150)));
    // The lower bound catches a wait that gives up before its deadline.
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(150));
  }  // the destructor kills the sleeper; a hang here would time the test out
}

// The arguments are row, then column, while the SGR report has the column first: row 10, column 46
// becomes 46;10. A final M means press and m means release.
TEST(PtyTerminal, MouseReportsPutTheColumnFirst) {
  EXPECT_EQ(MousePress(10, 46), "\033[<0;46;10M");
  EXPECT_EQ(MouseRelease(10, 46), "\033[<0;46;10m");
}

TEST(CapturedRun, SeparatesStdoutStderrAndStatus) {
  const CapturedRun run =
      RunCaptured("/bin/sh", {"-c", "printf out; printf err >&2; exit 4"}, {"PATH=/usr/bin:/bin"});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.out, "out");
  EXPECT_EQ(run.err, "err");
  EXPECT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 4);

  // The sleep far outlasts the 100 ms limit, so the run must come back marked as unfinished. Its
  // status is not looked at, as there was no normal end.
  const CapturedRun hung = RunCaptured("/bin/sleep", {"30"}, {}, milliseconds(100));
  EXPECT_FALSE(hung.finished);
}

}  // namespace
}  // namespace korvane::pty
