// The player's statistics file in the per-user folder: read defensively, and updated one game
// at a time under the lock the high-score files use, replaced whole or not at all.
#pragma once
#include <filesystem>
#include <string>

#include "scores/play_statistics.h"

namespace korvane::scores {

inline constexpr char kStatisticsFileName[] = "Statistics";

std::filesystem::path StatisticsFilePath(const std::filesystem::path& folder);

// How reading the file went, which decides what the next finished game does with it.
enum class StatisticsRead {
  kRead,        // or there is no file yet: all zero
  kDamaged,     // not a statistics file: kept aside as ".bak" by the next game
  kUnreadable,  // not a plain file, or not readable: left as it is, and no game is counted
};

// The statistics kept in folder; for anything but kRead, problem is set to a sentence naming
// the file.
StatisticsRead LoadStatistics(const std::filesystem::path& folder, PlayStatistics& stats,
                              std::string& problem);

// Counts one finished game in the file, making the folder when needed; "" when done, else a
// sentence saying what went wrong. A damaged or foreign file is kept aside as ".bak" and a new
// file is started with this game (the sentence says so); a file that cannot be read or
// written is left as it was and the game is not counted.
std::string AddFinishedGame(const std::filesystem::path& folder, int game, int score,
                            bool winnable_deals = false);

}  // namespace korvane::scores
