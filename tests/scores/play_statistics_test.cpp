#include "scores/play_statistics.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace korvane {
namespace {

using scores::GameStatistics;
using scores::PlayStatistics;

TEST(PlayStatistics, CountingFollowsTheScoresOfOneGame) {
  struct Case {
    std::vector<int> scores;
    GameStatistics expected;  // played, won, best, total, streak, longest
  } cases[] = {
      {{}, {}},
      {{0}, {1, 0, 0, 0, 0, 0}},
      {{52}, {1, 1, 52, 52, 1, 1}},
      {{52, 52, 10, 52}, {4, 3, 52, 166, 1, 2}},      // a loss ends the streak, not the longest
      {{31, 52, 52, 52, 51}, {5, 3, 52, 238, 0, 3}},  // 51 is not a win
      {{7, 3, 12}, {3, 0, 12, 22, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.scores));
    PlayStatistics stats{};
    // Game 3 is stored at index 2, and its neighbours must stay at zero. For 52, 52, 10, 52 the
    // streak runs 1, 2, 0, 1, so it ends at 1 with a longest of 2 and a total of 166.
    for (int score : c.scores) scores::CountGame(stats, 3, score);
    EXPECT_EQ(stats[2], c.expected);
    for (int other : {0, 1, 3, 4}) EXPECT_EQ(stats[std::size_t(other)], GameStatistics{});
  }
}

TEST(PlayStatistics, NumbersOutsideTheRangesCountNothing) {
  PlayStatistics stats{};
  // The nearest values outside the valid games 1 to 5 are tried, and below them those outside the
  // scores 0 to 52.
  for (int game : {0, 6, -1}) scores::CountGame(stats, game, 10);
  for (int score : {-1, 53}) scores::CountGame(stats, 1, score);
  EXPECT_EQ(stats, PlayStatistics{});
}

TEST(PlayStatistics, TheMeanIsTheTotalOverTheGamesPlayed) {
  // No games played must give 0 rather than a division by zero.
  EXPECT_EQ(scores::MeanScore(GameStatistics{}), 0.0);
  EXPECT_DOUBLE_EQ(scores::MeanScore(GameStatistics{4, 1, 52, 70, 0, 1}), 17.5);
}

// Whatever the games were, the file reads back as it was written.
TEST(PlayStatistics, TheFileReadsBackWhatWasWritten) {
  // A fixed seed makes a failing round come back on the next run.
  std::mt19937 random(12);
  std::uniform_int_distribution<int> game(1, 5), score(0, 52), coin(0, 2);
  for (int round = 0; round < 50; ++round) {
    PlayStatistics stats{};
    // Round 0 plays nothing, so empty statistics are covered too. A coin of 0 gives a sure 52,
    // about one game in three; even scores from 0 to 52 alone would seldom win and hardly build a
    // streak.
    for (int k = round; k > 0; --k) scores::CountGame(stats, game(random), coin(random) ? score(random) : 52);
    std::string why;
    const auto read = scores::ReadStatisticsFile(scores::FormatStatisticsFile(stats), why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(*read, stats);
  }
}

TEST(PlayStatistics, CommentsBlankLinesAndCrLfAreNoDamage) {
  std::string why;
  const auto read = scores::ReadStatisticsFile(
      "korvane statistics 1\r\n# a note\r\n\r\n  4 2 0 13 20 0 0\r\n", why);
  ASSERT_TRUE(read) << why;
  // The leading 4 is the game, found at index 3; the six numbers after it fill the record in its
  // order.
  EXPECT_EQ((*read)[3], (GameStatistics{2, 0, 13, 20, 0, 0}));
}

TEST(PlayStatistics, GamesDealtOnlyWinnableDealsAreCountedAmongTheOthers) {
  struct Case {
    std::vector<std::pair<int, bool>> games;  // score, dealt only winnable deals
    GameStatistics expected;
  } cases[] = {
      {{{52, true}}, {1, 1, 52, 52, 1, 1, 1, 1}},
      {{{30, true}}, {1, 0, 30, 30, 0, 0, 1, 0}},
      {{{52, false}, {10, true}, {52, true}}, {3, 2, 52, 114, 1, 1, 2, 1}},
      {{{52, false}, {52, false}}, {2, 2, 52, 104, 2, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    PlayStatistics stats{};
    for (const auto& [score, winnable] : c.games) scores::CountGame(stats, 2, score, winnable);
    EXPECT_EQ(stats[1], c.expected);
  }
}

// The file is written in the new version once a game was dealt only winnable deals (in the
// first one before), and reads back with them.
TEST(PlayStatistics, WhatIsWrittenReadsBackInTheVersionItNeeds) {
  std::mt19937 random(23);
  std::uniform_int_distribution<int> game(1, 5), score(0, 52), coin(0, 2);
  for (int round = 0; round < 50; ++round) {
    PlayStatistics stats{};
    bool winnable = false;
    for (int k = round; k > 0; --k) {
      const bool dealt_winnable = round % 3 != 0 && coin(random) == 0;
      winnable = winnable || dealt_winnable;
      scores::CountGame(stats, game(random), coin(random) ? score(random) : 52, dealt_winnable);
    }
    const std::string bytes = scores::FormatStatisticsFile(stats);
    EXPECT_EQ(bytes.substr(0, bytes.find('\n')),
              winnable ? "korvane statistics 2" : "korvane statistics 1");
    std::string why;
    const auto read = scores::ReadStatisticsFile(bytes, why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(*read, stats);
  }
}

// A file of the first version reads as it always did (none of its games was dealt winnable)
// and, while none is, is written back byte for byte.
TEST(PlayStatistics, TheFirstVersionIsReadAndWrittenUnchanged) {
  const std::string first =
      "korvane statistics 1\n# game played won best total streak longest\n"
      "1 12 3 52 310 1 2\n5 2 0 20 31 0 0\n";
  std::string why;
  const auto read = scores::ReadStatisticsFile(first, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ((*read)[0], (GameStatistics{12, 3, 52, 310, 1, 2, 0, 0}));
  EXPECT_EQ((*read)[4], (GameStatistics{2, 0, 20, 31, 0, 0, 0, 0}));
  EXPECT_EQ(scores::FormatStatisticsFile(*read), first);
}

TEST(PlayStatistics, ADamagedNewVersionIsRefusedWithItsReason) {
  const std::string header = "korvane statistics 2\n";
  struct Case {
    std::string bytes;
    std::string reason;
  } cases[] = {
      {header + "1 3 1 52 60 1 1\n", "eight numbers"},  // a first-version line
      {header + "1 3 1 52 60 1 1 1 1 1\n", "eight numbers"},
      {header + "1 3 1 52 60 1 1 4 0\n", "cannot belong together"},  // more dealt than played
      {header + "1 3 1 52 60 1 1 1 2\n", "cannot belong together"},  // more won than dealt
      {header + "1 3 1 52 60 1 1 3 0\n", "cannot belong together"},  // the win needs a game
      {header + "1 3 0 40 60 0 0 2 1\n", "cannot belong together"},  // won more than won
      {header + "1 3 1 52 60 1 1 x 0\n", "\"x\" is not a count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string why;
    EXPECT_FALSE(scores::ReadStatisticsFile(c.bytes, why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST(PlayStatistics, ADamagedOrForeignFileIsRefusedWithItsReason) {
  const std::string header = "korvane statistics 1\n";
  struct Case {
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"", "empty"},
      {"\"01-02-2026\",\"Ada\",31\r\n", "not a Korvane statistics file"},
      {"korvane statistics 3\n1 1 0 0 0 0 0 0 0\n", "not a Korvane statistics file"},
      {header + "1 3 1 52 60 1", "middle of a line"},  // cut short
      {header + "1 3 1 52 60 1\n", "six numbers"},
      {header + "1 3 1 52 60 1 1 1\n", "six numbers"},
      {header + "1 3 x 52 60 1 1\n", "\"x\" is not a count"},
      {header + "1 3 -1 52 60 1 1\n", "\"-1\" is not a count"},
      {header + "1 99999999999999999 0 0 0 0 0\n", "is not a count"},
      {header + "6 1 0 0 0 0 0\n", "no game 6"},
      {header + "2 1 0 5 5 0 0\n2 1 0 5 5 0 0\n", "line 3: game 2 is listed twice"},
      {header + "1 1 2 52 104 1 2\n", "cannot belong together"},  // more won than played
      {header + "1 2 1 40 92 1 1\n", "cannot belong together"},   // a win, but best 40
      {header + "1 2 0 53 53 0 0\n", "cannot belong together"},
      {header + "1 2 0 10 200 0 0\n", "cannot belong together"},  // more than 52 a game
      {header + "1 3 2 52 104 2 1\n", "cannot belong together"},  // streak past the longest
      {header + std::string("1 1 0 3 3 0 0\0\n", 15), "is not a count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string why;
    EXPECT_FALSE(scores::ReadStatisticsFile(c.bytes, why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace korvane
