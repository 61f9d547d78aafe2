/*
 * Turns the play statistics into the text shown for them, or into the reason there is none.
 * PrintStatistics checks the folder, loads the file and passes what it read to
 * StatisticsTableText; it prints nothing itself but fills out on success or err on failure and
 * returns 0 or 1 to match.
 */
#include "app/statistics_table.h"

#include <cstdio>

#include "games/catalog/game_catalog.h"
#include "scores/statistics_file.h"

namespace korvane::app {

std::string StatisticsTableText(const scores::PlayStatistics& stats) {
  std::string out = "Game          Played     Won  Best   Mean  Streak  Longest\n";
  for (int game = 1; game <= scores::kStatisticsGames; ++game) {
    // Games are numbered from 1 and the array from 0, so game 1 is stats[0].
    const scores::GameStatistics& g = stats[std::size_t(game - 1)];
    char line[128];
    std::snprintf(line, sizeof line, "%-12s %7lld %7lld %5d %6.1f %7lld %8lld\n",
                  games::GameOf(game).name.c_str(), static_cast<long long>(g.played),
                  static_cast<long long>(g.won), g.best, scores::MeanScore(g),
                  static_cast<long long>(g.streak), static_cast<long long>(g.longest));
    out += line;
  }
  // Games dealt only winnable deals are told apart, once there are any.
  std::string dealt_winnable;
  for (int game = 1; game <= scores::kStatisticsGames; ++game) {
    const scores::GameStatistics& g = stats[std::size_t(game - 1)];
    // Games without such deals get no row, and with no rows the second heading is left out too.
    if (g.winnable_played == 0) continue;
    char line[128];
    std::snprintf(line, sizeof line, "%-12s %7lld %7lld\n", games::GameOf(game).name.c_str(),
                  static_cast<long long>(g.winnable_played),
                  static_cast<long long>(g.winnable_won));
    dealt_winnable += line;
  }
  if (!dealt_winnable.empty())
    out += "\nOf these, dealt only winnable deals:\nGame          Played     Won\n" +
           dealt_winnable;
  return out;
}

int PrintStatistics(const std::filesystem::path& folder, const std::string& no_folder_reason,
                    std::string& out, std::string& err) {
  // With no folder there is nothing to load, and the caller's reason says why.
  if (folder.empty()) {
    err = "there are no statistics: " + no_folder_reason + "\n";
    return 1;
  }
  // Used for the table only after kRead; the other results return first.
  scores::PlayStatistics stats;
  std::string problem;
  switch (scores::LoadStatistics(folder, stats, problem)) {
    case scores::StatisticsRead::kRead: break;
    case scores::StatisticsRead::kDamaged:
      err = problem + ".\nIt is kept aside as " +
            scores::StatisticsFilePath(folder).filename().string() +
            ".bak when the next game ends, and a new file is started.\n";
      return 1;
    case scores::StatisticsRead::kUnreadable:
      err = problem + ".\nIt is left as it is, and no game is counted in it until it can be " +
            "read.\n";
      return 1;
  }
  out = StatisticsTableText(stats);
  return 0;
}

}  // namespace korvane::app
