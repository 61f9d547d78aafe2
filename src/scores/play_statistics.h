// The player's record per game, as plain data and pure functions, and its file: a text format
// of our own, one header line, comments, then one line per game that has been played:
//   korvane statistics 1
//   # game played won best total streak longest
//   1 12 3 52 310 1 2
// "total" is the sum of all scores (the mean is total / played), "streak" the current run of
// won games, "longest" the longest such run.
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
  bool operator==(const GameStatistics&) const = default;
};

// Games 1..5 at indexes 0..4.
using PlayStatistics = std::array<GameStatistics, kStatisticsGames>;

// Counts one finished game of 1..5 with its score (52: won). A game number or score outside
// the ranges counts nothing.
void CountGame(PlayStatistics& stats, int game, int score);

// The mean score, 0 when nothing has been played.
double MeanScore(const GameStatistics& game);

std::string FormatStatisticsFile(const PlayStatistics& stats);

// The statistics of a file, or nullopt with why set to what is wrong with it (a foreign file,
// a damaged line, numbers that cannot belong together). Lines end in LF or CR LF; blank lines
// and lines starting with '#' are comments.
std::optional<PlayStatistics> ReadStatisticsFile(std::string_view bytes, std::string& why);

}  // namespace korvane::scores
