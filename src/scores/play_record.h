// The games finished in a run, each counted in the player's statistics file as it ends,
// without drawing anything: what went wrong is kept for the end of the run, when the terminal
// is the user's again, and the game road goes on.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace korvane::scores {

class PlayRecord {
 public:
  // An empty folder: there is nowhere to keep the statistics, for the reason given.
  explicit PlayRecord(std::filesystem::path folder, std::string no_folder_reason = {});

  // winnable_deals: the game was dealt only deals the solver proved winnable.
  void Finished(int game, int score, bool winnable_deals = false);
  // Sentences for the end of the run, each said once.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void Note(std::string problem);
  std::filesystem::path folder_;
  std::string no_folder_reason_;
  std::vector<std::string> problems_;
};

}  // namespace korvane::scores
