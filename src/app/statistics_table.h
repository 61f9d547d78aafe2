// "korvane --stats": the player's record per game as a table on standard output.
#pragma once
#include <filesystem>
#include <string>

#include "scores/play_statistics.h"

namespace korvane::app {

// One line per game, under a header: played, won, best, mean score, current and longest
// winning streak; then, for the games some of which were dealt only winnable deals, how many
// of them were played and won.
std::string StatisticsTableText(const scores::PlayStatistics& stats);

// What --stats prints: the table of the file in folder on out and 0, or the reason on err
// and 1 (no folder: no_folder_reason). A damaged file is only read here, never changed.
int PrintStatistics(const std::filesystem::path& folder, const std::string& no_folder_reason,
                    std::string& out, std::string& err);

}  // namespace korvane::app
