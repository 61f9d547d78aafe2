/*
 * Hands each finished game to AddFinishedGame and collects the sentences that come back, or, with
 * an empty folder, collects the given reason without touching the disk.
 */
#include "scores/play_record.h"

#include <algorithm>
#include <utility>

#include "scores/statistics_file.h"

namespace korvane::scores {

PlayRecord::PlayRecord(std::filesystem::path folder, std::string no_folder_reason)
    : folder_(std::move(folder)), no_folder_reason_(std::move(no_folder_reason)) {}

void PlayRecord::Finished(int game, int score, bool winnable_deals) {
  if (folder_.empty()) {
    Note("the statistics are not kept: " + no_folder_reason_);
    return;
  }
  std::string problem = AddFinishedGame(folder_, game, score, winnable_deals);
  if (!problem.empty()) Note(std::move(problem));
}

void PlayRecord::Note(std::string problem) {
  // Whole sentences are compared, so a failure repeated after several games leaves one entry.
  if (std::find(problems_.begin(), problems_.end(), problem) == problems_.end())
    problems_.push_back(std::move(problem));
}

}  // namespace korvane::scores
