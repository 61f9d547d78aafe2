#include "app/statistics_table.h"

#include <gtest/gtest.h>

namespace korvane::app {
namespace {

// The table is as it always was until a game is dealt only winnable deals; then those games
// are told below it, for the games that have any.
TEST(StatisticsTable, GamesDealtOnlyWinnableDealsAreToldBelowTheTable) {
  scores::PlayStatistics stats{};
  scores::CountGame(stats, 1, 52);
  scores::CountGame(stats, 4, 20);
  const std::string plain = StatisticsTableText(stats);
  EXPECT_EQ(plain.find("winnable"), std::string::npos) << plain;
  EXPECT_EQ(plain.substr(0, plain.find('\n') + 1),
            "Game          Played     Won  Best   Mean  Streak  Longest\n");

  scores::CountGame(stats, 4, 52, true);
  scores::CountGame(stats, 4, 13, true);
  scores::CountGame(stats, 5, 8, true);
  const std::string told = StatisticsTableText(stats);
  const std::string below = told.substr(told.find("\n\n") + 1);
  EXPECT_EQ(below,
            "\nOf these, dealt only winnable deals:\n"
            "Game          Played     Won\n"
            "Nestor             2       1\n"
            "Storehouse         1       0\n");
  EXPECT_EQ(told.substr(0, told.find("Nestor")), plain.substr(0, plain.find("Nestor")));
}

}  // namespace
}  // namespace korvane::app
