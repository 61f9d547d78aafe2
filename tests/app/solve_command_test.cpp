// korvane --solve: the answer with nodes, time and keys; --keys alone on one line, an empty
// line and status 1 for a deal not won; usage errors with status 2.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/solver_commands.h"
#include "solver/game_solver.h"

namespace korvane::app {
namespace {

struct Ran {
  int status;
  std::string out, err;
};

Ran Solve(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunSolveCommand(args, out, err);
  return Ran{status, out.str(), err.str()};
}

TEST(SolveCommand, KeysForAWonDealAndAnEmptyLineForOneNotWon) {
  // The same 3000 limit goes to this direct solver and to the command's --budget below. With
  // different limits a deal could be won in one and given up in the other, and the outcome, keys
  // and node count would no longer match.
  solver::SeedSolver solver(solver::SearchLimits{3000});
  bool saw_won = false, saw_lost = false;
  for (uint64_t seed = 1; seed <= 40 && !(saw_won && saw_lost); ++seed) {
    const solver::SeedAnswer answer = solver.Solve(1, seed);
    const bool won = answer.outcome == solver::Outcome::kWinnable;
    // Tests one seed of each kind and skips repeats. The loop ends as soon as both kinds are seen,
    // and the final check fails if seeds 1 to 40 hold only one kind.
    if ((won && saw_won) || (!won && saw_lost)) continue;
    const std::string s = std::to_string(seed);
    const Ran keys = Solve({"Klondike", s, "--keys", "--budget", "3000"});
    EXPECT_EQ(keys.status, won ? 0 : 1) << s;
    EXPECT_EQ(keys.out, (won ? answer.keys : "") + "\n") << s;
    const Ran full = Solve({"1", s, "--budget", "3000"});
    // The full report exits with 0 even for a deal not won; only --keys turns that outcome into
    // status 1.
    EXPECT_EQ(full.status, 0);
    EXPECT_NE(full.out.find(std::string(solver::OutcomeName(answer.outcome))), std::string::npos);
    EXPECT_NE(full.out.find("sees every card"), std::string::npos);
    EXPECT_NE(full.out.find("Nodes: " + std::to_string(answer.nodes)), std::string::npos);
    EXPECT_EQ(full.out.find("Keys: ") != std::string::npos, won) << full.out;
    (won ? saw_won : saw_lost) = true;
  }
  EXPECT_TRUE(saw_won && saw_lost);
}

TEST(SolveCommand, UsageErrors) {
  // In order: no arguments, a game without a seed, an unknown name, a game number out of range, a
  // seed that is no number, and an unknown switch.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"Klondike"}, {"Spider", "1"}, {"6", "1"}, {"1", "x"},
        {"1", "1", "--bogus"}}) {
    const Ran r = Solve(args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("korvane: "), std::string::npos);
  }
}

}  // namespace
}  // namespace korvane::app
