// The player's record per game, as plain data and pure functions, and its file: a text format
// of our own, one header line, comments, then one line per game that has been played:
//   korvane statistics 2
//   # game played won best total streak longest winnable-played winnable-won
//   1 12 3 52 310 1 2 4 2
// "total" is the sum of all scores (the mean is total / played), "streak" the current run of
// won games, "longest" the longest such run; the last two count the games among them that were
// dealt only winnable deals, and how many of those were won. Version 1, without the last two
// numbers, is read as having none, and written as long as there are none.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "input/game_count.h"

namespace korvane::scores {

inline constexpr int kStatisticsGames = input::kGameCount;
inline constexpr int kWinningScore = 52;

struct GameStatistics {
  int64_t played = 0;
  int64_t won = 0;
  int best = 0;
  int64_t total = 0;  // of all scores
  int64_t streak = 0;
  int64_t longest = 0;
  int64_t winnable_played = 0;  // of the games played, those dealt only winnable deals
  int64_t winnable_won = 0;     // and of those, the games won
  bool operator==(const GameStatistics&) const = default;
};

// Games 1..5 at indexes 0..4.
using PlayStatistics = std::array<GameStatistics, kStatisticsGames>;

// Counts one finished game of 1..5 with its score (52: won), and whether it was dealt only
// winnable deals. A game number or score outside the ranges counts nothing.
void CountGame(PlayStatistics& stats, int game, int score, bool winnable_deals = false);

// The mean score, 0 when nothing has been played.
double MeanScore(const GameStatistics& game);

std::string FormatStatisticsFile(const PlayStatistics& stats);

// The statistics of a file, or nullopt with why set to what is wrong with it (a foreign file,
// a damaged line, numbers that cannot belong together). Lines end in LF or CR LF; blank lines
// and lines starting with '#' are comments.
std::optional<PlayStatistics> ReadStatisticsFile(std::string_view bytes, std::string& why);

}  // namespace korvane::scores
