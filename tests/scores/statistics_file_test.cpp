#include "scores/statistics_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dos/durable_file.h"
#include "support/file_bytes.h"
#include "support/kill_trial.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using scores::GameStatistics;
using scores::PlayStatistics;
using testing::TempFolder;

using testing::ReadBytes;

PlayStatistics Load(const fs::path& folder) {
  PlayStatistics stats;
  std::string problem;
  EXPECT_EQ(scores::LoadStatistics(folder, stats, problem), scores::StatisticsRead::kRead)
      << problem;
  return stats;
}

TEST(StatisticsFile, TheFirstGameMakesTheFolderAndTheFile) {
  TempFolder dir;
  const fs::path folder = dir.path / "share" / "korvane";
  EXPECT_EQ(Load(folder), PlayStatistics{});  // no file yet: nothing played
  EXPECT_EQ(scores::AddFinishedGame(folder, 2, 52), "");
  EXPECT_EQ(scores::AddFinishedGame(folder, 2, 17), "");
  EXPECT_EQ(scores::AddFinishedGame(folder, 5, 3), "");
  const PlayStatistics stats = Load(folder);
  EXPECT_EQ(stats[1], (GameStatistics{2, 1, 52, 69, 0, 1}));
  EXPECT_EQ(stats[4], (GameStatistics{1, 0, 3, 3, 0, 0}));
  EXPECT_FALSE(fs::exists(platform::TemporaryPathFor(scores::StatisticsFilePath(folder))));
}

// A first-version file is counted on: its games kept, the new one added, the new version
// written.
TEST(StatisticsFile, AFirstVersionFileIsCarriedOnInTheNewVersion) {
  TempFolder dir;
  const fs::path file = scores::StatisticsFilePath(dir.path);
  std::ofstream(file, std::ios::binary) << "korvane statistics 1\n3 4 1 52 100 0 1\n";
  ASSERT_EQ(scores::AddFinishedGame(dir.path, 3, 52, true), "");
  EXPECT_EQ(Load(dir.path)[2], (GameStatistics{5, 2, 52, 152, 1, 1, 1, 1}));
  EXPECT_EQ(ReadBytes(file).rfind("korvane statistics 2\n", 0), 0u) << ReadBytes(file);
  EXPECT_FALSE(fs::exists(platform::BackupPathFor(file)));
}

// The old bytes stay whole beside the new file, and the report names both.
TEST(StatisticsFile, ADamagedOrForeignFileIsReportedAndSetAside) {
  for (const std::string& old : {std::string("korvane statistics 1\n1 2 5 52 60 1 1\n"),
                                std::string("\"12-01-2026\",\"Ada\",31\r\n"),
                                std::string(70 * 1024, '#')}) {
    TempFolder dir;
    const fs::path file = scores::StatisticsFilePath(dir.path);
    std::ofstream(file, std::ios::binary) << old;
    std::string problem;
    PlayStatistics stats;
    EXPECT_EQ(scores::LoadStatistics(dir.path, stats, problem), scores::StatisticsRead::kDamaged);
    EXPECT_NE(problem.find(file.string() + " cannot be read: "), std::string::npos) << problem;
    EXPECT_EQ(ReadBytes(file), old);  // reading alone changes nothing

    const std::string report = scores::AddFinishedGame(dir.path, 1, 8);
    EXPECT_NE(report.find(file.string() + " cannot be read: "), std::string::npos) << report;
    EXPECT_NE(report.find("kept as " + platform::BackupPathFor(file).string()), std::string::npos)
        << report;
    EXPECT_EQ(ReadBytes(platform::BackupPathFor(file)), old);
    EXPECT_EQ(Load(dir.path)[0], (GameStatistics{1, 0, 8, 8, 0, 0}));
  }
}

// A file that cannot be read at all is no damage to set aside: it stays, the game is not
// counted, and the reason is given.
TEST(StatisticsFile, AFileThatCannotBeReadIsLeftAsItIs) {
  TempFolder dir;
  const fs::path file = scores::StatisticsFilePath(dir.path);
  fs::create_directory(file);
  std::string problem;
  PlayStatistics stats;
  EXPECT_EQ(scores::LoadStatistics(dir.path, stats, problem), scores::StatisticsRead::kUnreadable);
  EXPECT_NE(problem.find(file.string() + " cannot be read: "), std::string::npos) << problem;
  const std::string report = scores::AddFinishedGame(dir.path, 1, 8);
  EXPECT_NE(report.find("this game was not counted"), std::string::npos) << report;
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_FALSE(fs::exists(platform::BackupPathFor(file)));
}

// Every process counts its games; the read-modify-write under the lock loses none of them.
TEST(StatisticsFile, ProgramsFinishingGamesAtOnceLoseNoUpdate) {
  TempFolder dir;
  constexpr int kWriters = 4, kGames = 25;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int k = 0; k < kGames; ++k)
        if (!scores::AddFinishedGame(dir.path, 1 + (w + k) % 2, k % 5 ? k : 52).empty()) _exit(1);
      _exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  }
  // Each writer played its scores alternately in games 1 and 2: the same sums either way.
  PlayStatistics expected{};
  for (int w = 0; w < kWriters; ++w)
    for (int k = 0; k < kGames; ++k) scores::CountGame(expected, 1 + (w + k) % 2, k % 5 ? k : 52);
  const PlayStatistics stats = Load(dir.path);
  for (int g : {0, 1}) {
    EXPECT_EQ(stats[g].played, expected[g].played);
    EXPECT_EQ(stats[g].won, expected[g].won);
    EXPECT_EQ(stats[g].total, expected[g].total);
    EXPECT_EQ(stats[g].best, 52);
  }
}

TEST(StatisticsFile, AWriterKilledAtAnyPointLeavesTheOldOrTheNewFile) {
  TempFolder dir;
  const fs::path file = scores::StatisticsFilePath(dir.path);
  ASSERT_EQ(scores::AddFinishedGame(dir.path, 4, 10), "");
  std::mt19937 random(5);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  int64_t played = 1;
  for (int round = 0; round < 40; ++round) {
    // Every other writer finishes a game first, so that some games are counted between
    // the kills however slow the machine.
    const testing::KilledWriter killed = testing::KillAWriter(
        [&] { return scores::AddFinishedGame(dir.path, 4, 10).empty(); }, delay_us(random),
        round % 2 == 1);
    ASSERT_EQ(killed.failure, "") << "round " << round;
    std::string why;
    const auto read = scores::ReadStatisticsFile(ReadBytes(file), why);
    ASSERT_TRUE(read) << "round " << round << ": " << why;
    const GameStatistics& g = (*read)[3];
    // The games whose writes returned are counted, and at most the one in flight besides.
    ASSERT_GE(g.played, played + killed.returned) << "round " << round << ": a counted game was lost";
    ASSERT_LE(g.played, played + killed.returned + 1) << "round " << round;
    ASSERT_EQ(g.total, 10 * g.played);
    played = g.played;
  }
  EXPECT_GT(played, 20);  // the twenty writers let finish a game were counted
  EXPECT_FALSE(fs::exists(platform::BackupPathFor(file)));  // and none was taken for damage
}

}  // namespace
}  // namespace korvane
