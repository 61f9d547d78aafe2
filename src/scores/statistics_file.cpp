/*
 * Loads the statistics file of a folder and adds finished games to it. AddFinishedGame holds the
 * file's lock from before the read until after the write, so two programs finishing games together
 * do not lose a count; LoadStatistics takes no lock. Both use ReadStatistics, whose outcome
 * decides whether the update goes on, starts afresh or stops.
 */
#include "scores/statistics_file.h"

#include "dos/durable_file.h"

namespace korvane::scores {
namespace {

namespace fs = std::filesystem;

// Five lines of numbers; anything longer is not ours.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

enum class Outcome { kRead, kDamaged, kFailed };

Outcome ReadStatistics(const fs::path& file, PlayStatistics& stats, std::string& why) {
  // Cleared first, so a missing or damaged file leaves zeros; AddFinishedGame counts into these
  // after setting a damaged file aside.
  stats = PlayStatistics{};
  std::string bytes;
  // Asking for one byte beyond the limit lets the size test below tell a file that is too long
  // from one that just fits.
  switch (platform::ReadFileBytes(file, kMaxFileBytes + 1, bytes, why)) {
    case platform::ReadResult::kMissing: return Outcome::kRead;
    case platform::ReadResult::kFailed: return Outcome::kFailed;
    case platform::ReadResult::kRead: break;
  }
  if (bytes.size() > kMaxFileBytes) {
    why = "it is longer than any statistics file";
    return Outcome::kDamaged;
  }
  auto read = ReadStatisticsFile(bytes, why);
  if (!read) return Outcome::kDamaged;
  stats = *read;
  return Outcome::kRead;
}

std::string CannotRead(const fs::path& file, const std::string& why) {
  return "the statistics file " + file.string() + " cannot be read: " + why;
}

}  // namespace

fs::path StatisticsFilePath(const fs::path& folder) { return folder / kStatisticsFileName; }

StatisticsRead LoadStatistics(const fs::path& folder, PlayStatistics& stats,
                              std::string& problem) {
  const fs::path file = StatisticsFilePath(folder);
  std::string why;
  const Outcome outcome = ReadStatistics(file, stats, why);
  if (outcome == Outcome::kRead) return StatisticsRead::kRead;
  problem = CannotRead(file, why);
  return outcome == Outcome::kDamaged ? StatisticsRead::kDamaged : StatisticsRead::kUnreadable;
}

std::string AddFinishedGame(const fs::path& folder, int game, int score, bool winnable_deals) {
  const fs::path file = StatisticsFilePath(folder);
  const std::string not_counted = "; this game was not counted";
  platform::FileError error;
  if (!platform::MakeFolder(folder, error.reason))
    return "the folder " + folder.string() + " for the statistics cannot be made: " +
           error.reason + not_counted;
  const auto lock = platform::FileLock::Acquire(file, error);
  if (!lock)
    return "the statistics file " + file.string() + " cannot be locked: " + error.reason +
           not_counted;
  PlayStatistics stats;
  std::string why;
  std::string report;
  switch (ReadStatistics(file, stats, why)) {
    case Outcome::kRead: break;
    // Stopping here matters: going on would replace a file that may be sound with one holding a
    // single game.
    case Outcome::kFailed: return CannotRead(file, why) + not_counted;
    case Outcome::kDamaged: {
      const std::string bak = platform::BackupPathFor(file).string();
      if (!platform::KeepAside(*lock, error))
        return CannotRead(file, why) + ", and " + error.reason + not_counted;
      // The report outlives a successful write, so a non-empty result can also mean that the game
      // was counted in a new file.
      report = CannotRead(file, why) + "; it is kept as " + bak +
               " and a new one was started with this game";
      break;
    }
  }
  CountGame(stats, game, score, winnable_deals);
  if (!platform::WriteFileDurably(*lock, FormatStatisticsFile(stats), error))
    return (report.empty() ? "the statistics file " + file.string() : report + ", but it") +
           " cannot be written: " + error.reason + not_counted;
  return report;
}

}  // namespace korvane::scores
