// korvane --solve: the answer with nodes, time and keys; --keys alone on one line, an empty
// line and status 1 for a deal not won; usage errors with status 2, each naming what is wrong
// and what is allowed; output that cannot be written with status 74.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/solver_commands.h"
#include "solver/game_solver.h"
#include "support/full_output.h"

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

TEST(SolveCommand, UsageErrorsNameTheWrongValueAndWhatIsAllowed) {
  const std::string budget =
      "korvane: --solve: --budget needs a number of nodes from 1 to 1000000000";
  const std::string games =
      "; a game is a name or a number: Klondike 1, Castle 2, Calculation 3, Nestor 4, Storehouse 5";
  const std::string seed =
      "korvane: --solve: SEED is a whole number from 0 to 18446744073709551615";
  const struct {
    std::vector<std::string> args;
    std::string message;  // the first line; the second points to --help
  } cases[] = {
      {{}, "korvane: --solve needs GAME and SEED"},
      {{"Klondike"}, "korvane: --solve needs GAME and SEED"},
      {{"Spider", "1"}, "korvane: --solve: no game 'Spider'" + games},
      {{"6", "1"}, "korvane: --solve: no game '6'" + games},
      {{"1", "x"}, seed + ", not 'x'"},
      {{"1", "-1"}, seed + ", not '-1'"},
      {{"1", "18446744073709551616"}, seed + ", not '18446744073709551616'"},
      {{"1", "1", "2"}, "korvane: --solve: '2' after GAME and SEED; it takes no more"},
      {{"1", "1", "--bogus"},
       "korvane: --solve: unrecognised option '--bogus'; its options are --keys and --budget B"},
      {{"1", "1", "--budget", "abc"}, budget + ", not 'abc'"},
      {{"1", "1", "--budget", "-5"}, budget + ", not '-5'"},
      {{"1", "1", "--budget"}, budget},
      {{"1", "1", "--budget", "99999999999999999999"}, budget + ", not '99999999999999999999'"},
      {{"1", "1", "--budget", "0"}, budget + ", not '0'"},
      {{"1", "1", "--budget", "1000000001"}, budget + ", not '1000000001'"},
      {{"1", "1", "--budget", "--keys"}, budget + ", not '--keys'"},
  };
  for (const auto& c : cases) {
    const Ran r = Solve(c.args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message + "\nTry 'korvane --help' for more information.\n");
  }
}

// The seeds KORVANE_SEED takes, the largest included, and the largest budget.
TEST(SolveCommand, TakesEverySeedAndTheLargestBudget) {
  for (const std::string seed : {"0", "18446744073709551615"}) {
    const Ran r = Solve({"nestor", seed, "--keys", "--budget", "1000000000"});
    solver::SeedSolver solver(solver::SearchLimits{1000000000});
    const solver::SeedAnswer answer = solver.Solve(4, std::stoull(seed));
    EXPECT_EQ(r.err, "") << seed;
    EXPECT_EQ(r.out, (answer.outcome == solver::Outcome::kWinnable ? answer.keys : "") + "\n");
  }
}

// A full disk is an error, said with its reason, whether the whole answer or its last bytes
// are lost; what fits is written as far as it goes.
TEST(SolveCommand, OutputThatCannotBeWrittenIsAnError) {
  for (const std::size_t room : {std::size_t(0), std::size_t(20), std::size_t(200)}) {
    for (const bool keys : {false, true}) {
      testing::FullOutput out(keys ? room / 20 : room);
      std::ostringstream err;
      std::vector<std::string> args = {"Nestor", "7"};
      if (keys) args.push_back("--keys");
      EXPECT_EQ(RunSolveCommand(args, out, err), 74) << room << " " << keys;
      EXPECT_EQ(err.str(), "korvane: --solve: standard output cannot be written: " +
                               std::string(std::strerror(ENOSPC)) + "\n");
      EXPECT_EQ(out.written().size(), keys ? room / 20 : room);
    }
  }
}

}  // namespace
}  // namespace korvane::app
