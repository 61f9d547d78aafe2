// The road of a game counts it in the player's statistics as it ends, whichever way it ends,
// and draws nothing of its own: what goes wrong waits for the end of the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/main_menu.h"
#include "games/nestor/nestor.h"
#include "games/nestor/nestor_deal.h"
#include "games/nestor/nestor_rules.h"
#include "dos/durable_file.h"
#include "scores/play_record.h"
#include "scores/statistics_file.h"
#include "support/file_bytes.h"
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
  EXPECT_EQ(scores::LoadStatistics(folder, stats, problem), scores::StatisticsRead::kRead)
      << problem;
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

namespace nestor = games::nestor;

// A depth-first search over the rules model, as an oracle for the test: a winning line, if it
// finds one within the budget.
bool FindWin(const nestor::Nestor& table, std::unordered_set<uint64_t>& seen,
             std::vector<nestor::Move>& line, int& budget) {
  if (table.Won()) return true;
  if (--budget < 0 || !seen.insert(table.Hash()).second) return false;
  for (const nestor::Move& move : nestor::LegalMoves(table)) {
    nestor::Nestor next = table;
    if (!nestor::Apply(next, move)) continue;
    line.push_back(move);
    if (FindWin(next, seen, line, budget)) return true;
    line.pop_back();
  }
  return false;
}

// The keys a player types for a line: a pair is its two places' letters; a reversal is Ctrl
// and the column's letter, which also takes the column in hand, so its letter follows to put
// it down again.
std::vector<std::string> KeysOf(const std::vector<nestor::Move>& line) {
  auto letter = [](const nestor::Place& p) {
    return std::string(1, char((p.kind == nestor::PlaceKind::kColumn ? 'A' : 'X') + p.index - 1));
  };
  std::vector<std::string> keys;
  for (const nestor::Move& move : line) {
    if (move.kind == nestor::MoveKind::kReverse) {
      keys.push_back(std::string(1, char(move.first.index)));  // Ctrl+A is 1
      keys.push_back(letter(move.first));
    } else {
      keys.push_back(letter(move.first));
      keys.push_back(letter(move.second));
    }
  }
  return keys;
}

// The first seed whose first Nestor deal the oracle wins, and its winning keys. A run deals
// from the generator as a fresh PC of the same seed does.
struct WinnableDeal {
  uint64_t seed = 0;
  std::vector<std::string> keys;
};

std::optional<WinnableDeal> FindWinnableNestorDeal() {
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    testing::TestPc twin({.seed = seed});
    const nestor::NestorDeal deal = nestor::ShuffleAndDeal(cards::ShufflesOf(*twin.ctx));
    std::unordered_set<uint64_t> seen;
    std::vector<nestor::Move> line;
    int budget = 20000;
    if (FindWin(deal.table, seen, line, budget)) return WinnableDeal{seed, KeysOf(line)};
  }
  return std::nullopt;
}

// A full table of 52s: a won game does not enter it, so the score box leads back to the menu.
void FillHighScores(const fs::path& folder, int game) {
  std::ofstream out(folder / ("HiScore." + std::to_string(game)), std::ios::binary);
  for (int k = 0; k < 10; ++k)
    out << "\"12-01-2026\",\"Ada                      a Champion     \",52\r\n";
}

// A win counts as won and starts a streak; the loss after it ends the streak, not the longest.
TEST(FinishedGames, AWinStartsAStreakAndALossEndsIt) {
  const auto deal = FindWinnableNestorDeal();
  ASSERT_TRUE(deal) << "no winnable deal among the seeds tried";
  std::vector<std::string> won = {"n", "p"};
  won.insert(won.end(), deal->keys.begin(), deal->keys.end());

  testing::TempFolder folder;
  testing::TestPc t({.seed = deal->seed});
  FillHighScores(t.scores_dir, 4);
  scores::PlayRecord record(folder.path);
  Keys(t, won);
  RunProgram(t, &record);
  ASSERT_EQ(ScoreInBox(t), 52) << t.Text(5);
  EXPECT_EQ(Load(folder.path)[3], (GameStatistics{1, 1, 52, 52, 1, 1}));

  testing::TempFolder again;
  testing::TestPc u({.seed = deal->seed});
  FillHighScores(u.scores_dir, 4);
  scores::PlayRecord record_again(again.path);
  Keys(u, won);
  Keys(u, {" ", "\r", "p", "\x1b"});
  RunProgram(u, &record_again);
  const int lost = ScoreInBox(u);
  ASSERT_GE(lost, 0) << u.Text(5);
  ASSERT_LT(lost, 52);
  EXPECT_EQ(Load(again.path)[3], (GameStatistics{2, 1, 52, 52 + lost, 0, 1}));
  EXPECT_TRUE(record_again.problems().empty());
}

using testing::ReadBytes;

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
