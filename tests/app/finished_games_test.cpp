// The road of a game counts it in the player's statistics as it ends, whichever way it ends,
// and draws nothing of its own: what goes wrong waits for the end of the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "platform/durable_file.h"
#include "scores/play_record.h"
#include "scores/statistics_file.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using scores::GameStatistics;
using scores::PlayStatistics;

// Runs the program until it ends or waits for input the script does not have.
void RunProgram(testing::TestPc& t, scores::PlayRecord* record) {
  app::ConnectServices(*t.ctx);
  try {
    app::RunKorvane(*t.ctx, record);
  } catch (const platform::ProgramExit&) {
  } catch (const platform::ScriptExhausted&) {
  }
}

void Keys(testing::TestPc& t, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) t.Key(key);
}

// The score the box shows ("Your Score was N out of"), -1 when it is not there.
int ScoreInBox(const testing::TestPc& t) {
  int score = -1;
  if (std::sscanf(t.Text(5, 32, 57).c_str(), "Your Score was %d out of", &score) != 1) return -1;
  return score;
}

PlayStatistics Load(const fs::path& folder) {
  PlayStatistics stats;
  std::string problem;
  EXPECT_TRUE(scores::LoadStatistics(folder, stats, problem)) << problem;
  return stats;
}

// The number of the game a hot key picks, its keys to the score box.
struct GameEnd {
  int game;
  std::vector<std::string> keys;
};

std::vector<GameEnd> WaysToEnd() {
  std::vector<GameEnd> ends = {
      {1, {"k", "p", "\x1b"}}, {2, {"c", "p", "\x1b"}}, {3, {"a", "p", "\x1b"}},
      {4, {"n", "p", "\x1b"}}, {5, {"s", "p", "\x1b"}},
  };
  // Klondike also ends by itself when Q finds the single pass over.
  GameEnd used_up{1, {"k", "p"}};
  for (int i = 0; i < 24; ++i) {
    used_up.keys.push_back("Q");
    used_up.keys.push_back(i % 2 ? "X" : "Q");
  }
  used_up.keys.push_back("Q");
  ends.push_back(used_up);
  return ends;
}

// Counted by the time the score box waits: before the score screen, which may end the run.
TEST(FinishedGames, EachWayAGameEndsIsCountedForItsGame) {
  for (const GameEnd& end : WaysToEnd()) {
    SCOPED_TRACE(end.keys.size() > 3 ? "Klondike, the stock used up" : end.keys[0]);
    testing::TempFolder folder;
    testing::TestPc t;
    scores::PlayRecord record(folder.path);
    Keys(t, end.keys);
    RunProgram(t, &record);
    const int score = ScoreInBox(t);
    ASSERT_GE(score, 0) << t.Text(5);
    const PlayStatistics stats = Load(folder.path);
    for (int g = 1; g <= 5; ++g) {
      const GameStatistics expected =
          g == end.game ? GameStatistics{1, 0, score, score, 0, 0} : GameStatistics{};
      EXPECT_EQ(stats[std::size_t(g - 1)], expected) << "game " << g;
    }
    EXPECT_TRUE(record.problems().empty());
  }
}

// A second game of the same run adds to the first, and a run keeps what earlier runs counted.
TEST(FinishedGames, GamesAddUpOverARunAndOverRuns) {
  testing::TempFolder folder;
  for (int run = 1; run <= 2; ++run) {
    testing::TestPc t({.seed = uint64_t(run)});
    scores::PlayRecord record(folder.path);
    // A score of 0 never enters the high-score table: the space leads back to the menus.
    Keys(t, {"k", "p", "\x1b", " ", "\r", "p", "\x1b"});
    RunProgram(t, &record);
    ASSERT_EQ(ScoreInBox(t), 0);
    EXPECT_EQ(Load(folder.path)[0], (GameStatistics{2 * run, 0, 0, 0, 0, 0}));
  }
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A foreign file: set aside whole, a new one started, the reason kept for the end of the run,
// and the screens the same as with nowhere to count at all.
TEST(FinishedGames, AForeignFileIsSetAsideWithoutAWordOnTheScreen) {
  testing::TempFolder folder;
  const fs::path file = scores::StatisticsFilePath(folder.path);
  const std::string foreign = "\"12-01-2026\",\"Ada\",31\r\n";
  std::ofstream(file, std::ios::binary) << foreign;
  const std::vector<std::string> keys = {"n", "p", "\x1b"};

  testing::TestPc plain;
  Keys(plain, keys);
  RunProgram(plain, nullptr);
  testing::TestPc t;
  scores::PlayRecord record(folder.path);
  Keys(t, keys);
  RunProgram(t, &record);
  EXPECT_EQ(testing::DumpPage(t.pc->video), testing::DumpPage(plain.pc->video));

  ASSERT_EQ(record.problems().size(), 1u);
  EXPECT_NE(record.problems()[0].find("not a Korvane statistics file"), std::string::npos)
      << record.problems()[0];
  EXPECT_NE(record.problems()[0].find(platform::BackupPathFor(file).string()), std::string::npos);
  EXPECT_EQ(ReadBytes(platform::BackupPathFor(file)), foreign);
  EXPECT_EQ(Load(folder.path)[3].played, 1);
}

// Nowhere to keep the statistics, or a folder that cannot be made: the games go on to the
// menu, and the reason is said once for the run.
TEST(FinishedGames, AStatisticsFileThatCannotBeWrittenDoesNotEndTheRoad) {
  testing::TempFolder dir;
  std::ofstream(dir.path / "file") << "x";
  struct Case {
    fs::path folder;
    std::string reason;
  } cases[] = {
      {{}, "no home folder"},
      {dir.path / "file" / "korvane", "cannot be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    testing::TestPc t;
    scores::PlayRecord record(c.folder, "no home folder");
    Keys(t, {"k", "p", "\x1b", " ", "\r", "p", "\x1b", " "});
    RunProgram(t, &record);
    EXPECT_EQ(t.Text(8, 38, 46), " Korvane ");  // back at the main menu after both games
    ASSERT_EQ(record.problems().size(), 1u);
    EXPECT_NE(record.problems()[0].find(c.reason), std::string::npos) << record.problems()[0];
  }
}

}  // namespace
}  // namespace korvane
