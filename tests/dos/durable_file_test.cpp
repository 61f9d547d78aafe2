#include "dos/durable_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "support/file_bytes.h"
#include "support/kill_trial.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

using testing::TempFolder;

using testing::ReadBytes;

// Ten table-like lines; the two versions differ in length so a cut-off shows.
std::string Table(char mark, int extra) {
  std::string out;
  for (int k = 0; k < 10; ++k)
    out += "\"01-02-2026\",\"" + std::string(40 + extra, mark) + "\"," + std::to_string(k) + "\r\n";
  return out;
}

bool Write(const fs::path& target, const std::string& bytes, std::string& error) {
  platform::FileError failure;
  const auto lock = platform::FileLock::Acquire(target, failure);
  const bool written = lock && platform::WriteFileDurably(*lock, bytes, failure);
  error = failure.reason;
  return written;
}

TEST(DurableFile, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  TempFolder dir;
  const fs::path target = dir.path / "HiScore.1";
  std::string error;
  ASSERT_TRUE(Write(target, Table('a', 0), error)) << error;
  fs::permissions(target, fs::perms(0640));
  ASSERT_TRUE(Write(target, "short\r\n", error)) << error;
  EXPECT_EQ(ReadBytes(target), "short\r\n");
  EXPECT_FALSE(fs::exists(platform::TemporaryPathFor(target)));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
}

std::string Octal(fs::perms mode) {
  std::ostringstream out;
  out << std::oct << int(mode);
  return out.str();
}

// A rewrite keeps the old file's read and write bits, whatever they were, and drops the rest:
// a table planted with set-id or execute bits must not come back as a program of ours.
TEST(DurableFile, ARewriteKeepsOnlyTheOldFilesReadAndWriteBits) {
  const struct {
    fs::perms old_mode;
    fs::perms new_mode;
  } cases[] = {
      {fs::perms(06777), fs::perms(0666)}, {fs::perms(04755), fs::perms(0644)},
      {fs::perms(01666), fs::perms(0666)}, {fs::perms(0750), fs::perms(0640)},
      {fs::perms(0602), fs::perms(0602)},  {fs::perms(0400), fs::perms(0400)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Octal(c.old_mode));
    TempFolder dir;
    const fs::path target = dir.path / "HiScore.1";
    std::ofstream(target) << Table('a', 0);
    fs::permissions(target, c.old_mode);
    ASSERT_EQ(Octal(fs::status(target).permissions()), Octal(c.old_mode))
        << "the file system keeps no such mode";
    std::string error;
    ASSERT_TRUE(Write(target, "new\r\n", error)) << error;
    EXPECT_EQ(ReadBytes(target), "new\r\n");
    EXPECT_EQ(Octal(fs::status(target).permissions()), Octal(c.new_mode));
  }
}

TEST(DurableFile, ReadingTellsAMissingFileFromAnUnreadableOne) {
  TempFolder dir;
  std::string bytes, error;
  EXPECT_EQ(platform::ReadFileBytes(dir.path / "none", 100, bytes, error),
            platform::ReadResult::kMissing);
  EXPECT_EQ(platform::ReadFileBytes(dir.path, 100, bytes, error), platform::ReadResult::kFailed);
  EXPECT_FALSE(error.empty());
  std::ofstream(dir.path / "big", std::ios::binary) << std::string(10000, 'x');
  EXPECT_EQ(platform::ReadFileBytes(dir.path / "big", 5000, bytes, error),
            platform::ReadResult::kRead);
  EXPECT_EQ(bytes.size(), 5000u);
}

// A link is read through only when the caller says so; a link to a folder is still refused.
TEST(DurableFile, ALinkIsFollowedOnlyWhenAsked) {
  TempFolder dir;
  std::ofstream(dir.path / "real", std::ios::binary) << "kept elsewhere\n";
  fs::create_symlink(dir.path / "real", dir.path / "link");
  fs::create_symlink(dir.path, dir.path / "folder-link");
  std::string bytes, error;
  EXPECT_EQ(platform::ReadFileBytes(dir.path / "link", 100, bytes, error),
            platform::ReadResult::kFailed);
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_EQ(platform::ReadFileBytes(dir.path / "link", 100, bytes, error,
                                    platform::Links::kFollowed),
            platform::ReadResult::kRead);
  EXPECT_EQ(bytes, "kept elsewhere\n");
  error.clear();
  EXPECT_EQ(platform::ReadFileBytes(dir.path / "folder-link", 100, bytes, error,
                                    platform::Links::kFollowed),
            platform::ReadResult::kFailed);
  EXPECT_NE(error.find("not a plain file"), std::string::npos) << error;
}

// With the limit's signal ignored, and with it at its default action, which would end the
// program: either way the write fails on its own and the program goes on.
TEST(DurableFile, AWriteThatRunsOutOfRoomKeepsTheOldFile) {
  for (const bool signal_ignored : {true, false}) {
    SCOPED_TRACE(signal_ignored ? "SIGXFSZ ignored" : "SIGXFSZ at its default");
    TempFolder dir;
    const fs::path target = dir.path / "HiScore.1";
    const std::string old = Table('o', 0);
    std::string error;
    ASSERT_TRUE(Write(target, old, error)) << error;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A full disk, as far as this process can tell: files may not grow past 100 bytes.
      signal(SIGXFSZ, signal_ignored ? SIG_IGN : SIG_DFL);
      const rlimit limit{100, 100};
      setrlimit(RLIMIT_FSIZE, &limit);
      std::string why;
      const bool failed = !Write(target, Table('n', 0), why) && !why.empty();
      // The signal the limit raised must not be left waiting either.
      signal(SIGXFSZ, SIG_DFL);
      _exit(failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the write must report failure; wait status " << status;
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_FALSE(fs::exists(platform::TemporaryPathFor(target)));
  }
}

TEST(DurableFile, AWriterKilledAtAnyPointLeavesTheOldOrTheNewFile) {
  TempFolder dir;
  testing::KillTrial trial;
  const std::string failure = testing::RunKillTrial(dir.path / "HiScore.1", Table('a', 0),
                                                    Table('b', 5), 150, 7, 3000, trial);
  ASSERT_EQ(failure, "");
  EXPECT_EQ(trial.kills, 150);
  EXPECT_GE(trial.writes, 75);  // every other writer was let finish a write
}

TEST(DurableFile, TheLockKeepsASecondWriterWaiting) {
  TempFolder dir;
  const fs::path target = dir.path / "HiScore.1";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::FileError why;
    auto lock = platform::FileLock::Acquire(target, why);
    if (!lock) _exit(1);
    if (write(ready[1], "x", 1) != 1) _exit(1);
    usleep(200'000);
    std::ofstream(dir.path / "done") << "1";
    _exit(0);  // the lock goes with the process
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  platform::FileError error;
  auto lock = platform::FileLock::Acquire(target, error);
  ASSERT_TRUE(lock) << error.reason;
  EXPECT_TRUE(fs::exists(dir.path / "done"));
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
}  // namespace korvane
