// Output that cannot be written is an error in every command that prints and leaves: a full
// disk shows at the last flush as often as at a write, and the status says so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/korvane_session.h"
#include "pty/captured_run.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;

// korvane with args, its standard output sent where `redirect` says, under a shell that
// first runs `setup`.
pty::CapturedRun RunRedirected(const TempGameDir& dir, const std::string& setup,
                               const std::vector<std::string>& args,
                               const std::string& redirect) {
  std::vector<std::string> shell_args = {"-c", setup + "; exec \"$0\" \"$@\" " + redirect,
                                         KORVANE_BINARY};
  shell_args.insert(shell_args.end(), args.begin(), args.end());
  return pty::RunCaptured("/bin/sh", shell_args, KorvaneEnvironment(dir),
                          std::chrono::seconds(60));
}

TEST(OutputFailureE2e, EveryCommandIntoAFullDeviceSaysSoWithStatus74) {
  const TempGameDir dir(true);
  const std::string full = ": No space left on device\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--help"}, "korvane: standard output cannot be written" + full},
      {{"--version"}, "korvane: standard output cannot be written" + full},
      {{"--stats"}, "korvane: standard output cannot be written" + full},
      {{"--solve", "nestor", "7"}, "korvane: --solve: standard output cannot be written" + full},
      {{"--solve", "nestor", "7", "--keys"},
       "korvane: --solve: standard output cannot be written" + full},
      {{"--win-rates", "--games", "4", "--count", "3"},
       "korvane: --win-rates: standard output cannot be written" + full},
      {{"--win-rates", "--games", "4", "--count", "3", "--csv"},
       "korvane: --win-rates: standard output cannot be written" + full},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const pty::CapturedRun run = RunRedirected(dir, ":", c.args, ">/dev/full");
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 74);
    EXPECT_EQ(run.err, c.err);
  }
}

// A disk that fills up in the middle of a run (here a limit on the file's size, with the
// signal it sends ignored, as a full disk sends none): the file is cut, the run stops there
// and says why.
TEST(OutputFailureE2e, ACsvFileCutShortEndsTheRunWithStatus74) {
  const TempGameDir dir(true);
  const fs::path csv = fs::path(dir.root()) / "rates.csv";
  const pty::CapturedRun run =
      RunRedirected(dir, "trap '' XFSZ; ulimit -f 1",
                    {"--win-rates", "--games", "nestor,storehouse", "--count", "1000", "--csv"},
                    ">'" + csv.string() + "'");
  ASSERT_TRUE(run.finished);
  ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 74);
  EXPECT_EQ(run.err, "korvane: --win-rates: standard output cannot be written: File too large\n");
  std::ifstream in(csv, std::ios::binary);
  const std::string written(std::istreambuf_iterator<char>(in), {});
  EXPECT_LE(written.size(), 1024u);
  EXPECT_EQ(written.rfind("game,seed,outcome,nodes,moves,ms\nNestor,1,", 0), 0u) << written;
}

}  // namespace
}  // namespace korvane::e2e
