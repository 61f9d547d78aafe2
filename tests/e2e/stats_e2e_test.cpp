// The player's statistics in the real binary: a finished game lands in the per-user file,
// --stats prints it without a terminal, and what goes wrong is said on stderr.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/korvane_session.h"
#include "pty/captured_run.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;
namespace keys = pty::keys;

class StatsE2e : public KorvaneTest {
 protected:
  // Plays one Klondike game to its score box, ended at once by Esc, and leaves the program.
  ::testing::AssertionResult PlayOneGameAndLeave() {
    auto& t = term();
    if (auto ready = AwaitMainMenu(); !ready) return ready;
    t.Send("k");
    if (auto ready = Await([&] { return GameMenuShown(" Klondike ", 44); }, "the game menu");
        !ready)
      return ready;
    t.Send("p");
    if (auto ready = Await([&] { return t.Row(1).find("Deck-Q") != std::string::npos; },
                           "the deal");
        !ready)
      return ready;
    t.Send(keys::kEsc);
    if (auto ready = Await([&] { return t.Row(5).find("Your Score was 0") != std::string::npos; },
                           "the score box");
        !ready)
      return ready;
    t.Send(" ");
    if (auto ready = AwaitMainMenu(); !ready) return ready;
    t.Send("E");
    if (!t.WaitExit()) return ::testing::AssertionFailure() << "no exit\n" << t.Dump();
    return ::testing::AssertionSuccess();
  }

  fs::path Folder() const { return FolderOf(dir()); }
  pty::CapturedRun Stats() { return StatsOf(dir()); }

  // The per-user folder of a run in dir (HOME is its home folder, XDG_DATA_HOME unset).
  static fs::path FolderOf(const TempGameDir& dir) {
    return fs::path(dir.home()) / ".local" / "share" / "korvane";
  }
  static pty::CapturedRun StatsOf(const TempGameDir& dir) {
    return pty::RunCaptured(KORVANE_BINARY, {"--stats"}, KorvaneEnvironment(dir));
  }
};

// The screen's rows run together, for a message that wraps at the right edge.
std::string Unwrapped(const pty::PtyTerminal& t) {
  std::string all;
  for (int row = 1; row <= 25; ++row) all += t.Row(row);
  return all;
}

// The words of the table's line that starts with the game's name.
std::vector<std::string> RowOf(const std::string& table, const std::string& game) {
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    if (!row.empty() && row[0] == game) return row;
  }
  return {};
}

TEST_F(StatsE2e, AFinishedGameShowsInTheTable) {
  Start();
  ASSERT_TRUE(PlayOneGameAndLeave());
  EXPECT_TRUE(fs::is_regular_file(Folder() / "Statistics"));
  const pty::CapturedRun run = Stats();
  ASSERT_TRUE(run.finished);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(RowOf(run.out, "Klondike"),
            (std::vector<std::string>{"Klondike", "1", "0", "0", "0.0", "0", "0"}))
      << run.out;
  for (const char* other : {"Castle", "Calculation", "Nestor", "Storehouse"})
    EXPECT_EQ(RowOf(run.out, other),
              (std::vector<std::string>{other, "0", "0", "0", "0.0", "0", "0"}))
        << run.out;
}

TEST_F(StatsE2e, ADamagedFileIsReportedOnStderrWithStatusOne) {
  const TempGameDir dir(true);
  const fs::path folder = FolderOf(dir);
  fs::create_directories(folder);
  const std::string damaged = "korvane statistics 1\n1 2 x\n";
  std::ofstream(folder / "Statistics", std::ios::binary) << damaged;
  const pty::CapturedRun run = StatsOf(dir);
  ASSERT_TRUE(run.finished);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find((folder / "Statistics").string() + " cannot be read: line 2"),
            std::string::npos)
      << run.err;
  std::ifstream in(folder / "Statistics", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);  // only read
}

// A file that is no plain readable file is not kept aside by the next game, which leaves it
// as it is and does not count itself: --stats says that, and a game then played shows it true.
TEST_F(StatsE2e, AFileThatCannotBeReadIsSaidToStayAsItIs) {
  const struct {
    std::string name, why;
    std::function<void(const fs::path&)> plant;
    std::function<bool(const fs::path&)> still_there;
  } cases[] = {
      {"a symbolic link", "it is a symbolic link, which is never followed",
       [](const fs::path& file) {
         const fs::path target = file.parent_path() / "elsewhere";
         std::ofstream(target) << "korvane statistics 1\n";
         fs::create_symlink(target, file);
       },
       [](const fs::path& file) { return fs::is_symlink(file); }},
      {"a named pipe", "it is a named pipe, not a plain file",
       [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       [](const fs::path& file) { return fs::is_fifo(fs::symlink_status(file)); }},
      {"a folder", "it is a folder, not a plain file",
       [](const fs::path& file) { fs::create_directory(file); },
       [](const fs::path& file) { return fs::is_directory(fs::symlink_status(file)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    const fs::path file = Folder() / "Statistics";
    fs::create_directories(Folder());
    c.plant(file);
    const pty::CapturedRun run = Stats();
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "korvane: the statistics file " + file.string() + " cannot be read: " +
                           c.why + ".\nIt is left as it is, and no game is counted in it until "
                           "it can be read.\n");

    ASSERT_TRUE(PlayOneGameAndLeave());
    const std::string said =
        file.string() + " cannot be read: " + c.why + "; this game was not counted.";
    EXPECT_TRUE(Await([&] { return Unwrapped(term()).find(said) != std::string::npos; }, said));
    EXPECT_TRUE(c.still_there(file));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Folder() / "Statistics.bak")));
  }
}

// The game road goes on; the reason is there in the terminal once the program has left it.
TEST_F(StatsE2e, AFolderThatCannotBeMadeIsReportedAtExit) {
  Start();
  std::ofstream(fs::path(dir().home()) / ".local") << "a file where the folder would go";
  ASSERT_TRUE(PlayOneGameAndLeave());
  EXPECT_TRUE(term().WaitForText("this game was not counted")) << term().Dump();
  EXPECT_NE(term().ScreenText().find("korvane: the folder " + Folder().string()), std::string::npos)
      << term().Dump();
}

}  // namespace
}  // namespace korvane::e2e
