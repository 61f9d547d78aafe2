// The solver's keys under the pty: for a few winnable seeds per game, `korvane --solve GAME
// SEED --keys` gives the keys, and a run with KORVANE_SEED=SEED fed those keys, one move at a
// time with each move's table awaited on the screen, ends with the score box showing 52.
// And what the machine refuses the solver (memory, threads) ends a run with status 71 and
// its reason, keeping what was printed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>
#include <string>

#include "e2e/calculation_screen.h"
#include "e2e/castle_screen.h"
#include "e2e/klondike_screen.h"
#include "e2e/korvane_session.h"
#include "e2e/nestor_screen.h"
#include "e2e/storehouse_screen.h"
#include "pty/captured_run.h"
#include "solver/calculation/calculation_model.h"
#include "solver/castle/castle_model.h"
#include "solver/game_solver.h"
#include "solver/klondike/klondike_model.h"
#include "solver/nestor/nestor_model.h"
#include "solver/search/search.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse/storehouse_model.h"

namespace korvane::e2e {
namespace {

constexpr uint64_t kBudget = 20000;

// What `korvane --solve GAME SEED --keys` prints, without its newline.
std::string KeysFromTheProgram(int game, uint64_t seed, uint64_t budget) {
  const std::string command = std::string(KORVANE_BINARY) + " --solve " + std::to_string(game) +
                              " " + std::to_string(seed) + " --keys --budget " +
                              std::to_string(budget);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "(popen failed)";
  std::string out;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

struct GameMenu {
  int game;
  std::string key, title;
  int title_column;
};

class SolverE2e : public KorvaneTest {
 protected:
  ::testing::AssertionResult AwaitWon() {
    const std::string line = "│  Your Score was 52 out of  │";
    return Await([&] { return term().Text(5, 29, 30) == line; }, "the score box showing 52");
  }

  template <typename Model, typename Deal, typename Mismatch>
  void PlayWinningLines(const GameMenu& menu, Deal deal_of_seed, Mismatch mismatch,
                        int seeds = 2) {
    // The winnable seeds among the first 40 with the shortest lines, to keep the runs short.
    solver::Search<Model> search(solver::SearchLimits{kBudget});
    std::vector<std::pair<std::size_t, uint64_t>> winnable;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      const auto result = search.Run(deal_of_seed(seed));
      if (result.outcome == solver::Outcome::kWinnable && !result.line.empty())
        winnable.emplace_back(result.line.size(), seed);
    }
    std::sort(winnable.begin(), winnable.end());
    ASSERT_GE(winnable.size(), std::size_t(seeds)) << "too few winnable seeds";
    std::vector<uint64_t> shortest;
    for (int n = 0; n < seeds; ++n) shortest.push_back(winnable[n].second);
    PlaySeeds<Model>(menu, deal_of_seed, mismatch, shortest, kBudget);
  }

  // Plays the program's winning keys for each seed in the real game, up to the score of 52.
  template <typename Model, typename Deal, typename Mismatch>
  void PlaySeeds(const GameMenu& menu, Deal deal_of_seed, Mismatch mismatch,
                 const std::vector<uint64_t>& seeds, uint64_t budget) {
    solver::Search<Model> search(solver::SearchLimits{budget});
    for (const uint64_t seed : seeds) {
      typename Model::State table = deal_of_seed(seed);
      const auto result = search.Run(table);
      SCOPED_TRACE("seed " + std::to_string(seed));
      ASSERT_EQ(result.outcome, solver::Outcome::kWinnable);
      std::string keys;
      for (const auto& move : result.line) keys += Model::Keys(move);
      ASSERT_EQ(KeysFromTheProgram(menu.game, seed, budget), keys);

      Options options;
      options.env = {"KORVANE_SEED=" + std::to_string(seed)};
      Start(options);
      ASSERT_TRUE(AwaitMainMenu());
      term().Send(menu.key);
      ASSERT_TRUE(Await([&] { return GameMenuShown(menu.title, menu.title_column); }, "game menu"));
      term().Send("p");
      ASSERT_TRUE(Await([&] { return mismatch(term(), table).empty(); }, "the whole deal",
                        std::chrono::seconds(30)))
          << mismatch(term(), table);
      ASSERT_TRUE(Settle());
      for (std::size_t i = 0; i < result.line.size(); ++i) {
        term().Send(solver::TypedBytes(Model::Keys(result.line[i])));
        ASSERT_TRUE(Model::Apply(table, result.line[i]));
        if (i + 1 == result.line.size()) break;  // the score box covers the last table
        // A pile too long for the screen check: the next keys go out behind these, which is
        // safe as they hold no Esc that a key sent right behind it could merge with.
        const auto too_long = [&] {
          return mismatch(term(), table).find("too long for this check") != std::string::npos;
        };
        ASSERT_TRUE(Await([&] { return mismatch(term(), table).empty() || too_long(); },
                          "move " + std::to_string(i) + ": " + Model::Keys(result.line[i])))
            << mismatch(term(), table);
      }
      ASSERT_TRUE(AwaitWon());
    }
  }
};

TEST_F(SolverE2e, KlondikeKeysWin) {
  PlayWinningLines<solver::KlondikeModel>(
      {1, std::string(pty::keys::kEnter), " Klondike ", 44}, solver::SeededKlondike,
      [](const pty::PtyTerminal& t, const auto& table) { return klondike::TableMismatch(t, table); });
}

TEST_F(SolverE2e, CastleKeysWin) {
  PlayWinningLines<solver::CastleModel>(
      {2, "c", " Castle ", 46}, solver::SeededCastle,
      [](const pty::PtyTerminal& t, const auto& table) { return castle::CastleTableMismatch(t, table); },
      1);  // Castle's lines run to 130 moves and more: one seed keeps the run short
}

TEST_F(SolverE2e, CalculationKeysWin) {
  PlayWinningLines<solver::CalculationModel>(
      {3, "a", " Calculation ", 43}, solver::SeededCalculation,
      [](const pty::PtyTerminal& t, const auto& table) { return calculation::TableMismatch(t, table); });
}

TEST_F(SolverE2e, CalculationWinsFarFromTheOrder) {
  PlaySeeds<solver::CalculationModel>(
      {3, "a", " Calculation ", 43}, solver::SeededCalculation,
      [](const pty::PtyTerminal& t, const auto& table) { return calculation::TableMismatch(t, table); },
      {2250, 2709, 3448, 8778}, 1000000);
}

TEST_F(SolverE2e, NestorKeysWin) {
  PlayWinningLines<solver::NestorModel>(
      {4, "n", " Nestor ", 46}, solver::SeededNestor,
      [](const pty::PtyTerminal& t, const auto& table) { return nestor::TableMismatch(t, table); });
}

TEST_F(SolverE2e, StorehouseKeysWin) {
  PlayWinningLines<solver::StorehouseModel>(
      {5, "S", " Storehouse ", 44}, solver::SeededStorehouse,
      [](const pty::PtyTerminal& t, const auto& s) { return storehouse::TableMismatch(t, s.table); });
}

// The address space is limited with ulimit -v, which a sanitizer's shadow memory cannot live
// under.
#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_SKIP_UNDER_ADDRESS_LIMIT() \
  GTEST_SKIP() << "AddressSanitizer needs more address space"
#else
#define KORVANE_SKIP_UNDER_ADDRESS_LIMIT()
#endif

// korvane with args under a shell that limits its address space to `kilobytes`.
pty::CapturedRun RunInKilobytes(int kilobytes, const std::vector<std::string>& args) {
  const TempGameDir dir(true);
  std::vector<std::string> shell_args = {
      "-c", "ulimit -v " + std::to_string(kilobytes) + "; exec \"$0\" \"$@\"", KORVANE_BINARY};
  shell_args.insert(shell_args.end(), args.begin(), args.end());
  return pty::RunCaptured("/bin/sh", shell_args, KorvaneEnvironment(dir), std::chrono::seconds(60));
}

TEST(SolverRefusedE2e, ASearchOutOfMemoryEndsWithStatus71) {
  KORVANE_SKIP_UNDER_ADDRESS_LIMIT();
  // Klondike 5819 takes 1.45 million nodes to prove lost: its visited sets grow to the limit.
  const pty::CapturedRun run =
      RunInKilobytes(60000, {"--solve", "klondike", "5819", "--budget", "1000000000"});
  ASSERT_TRUE(run.finished);
  ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 71);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "korvane: --solve: the machine has no more memory for the search at a budget of "
            "1000000000 nodes; a smaller --budget needs less\n");
}

TEST(SolverRefusedE2e, AThreadThatCannotStartEndsWithStatus71AndTheHeaderKept) {
  KORVANE_SKIP_UNDER_ADDRESS_LIMIT();
  const pty::CapturedRun run =
      RunInKilobytes(300000, {"--win-rates", "--games", "nestor", "--jobs", "256", "--count",
                              "300"});
  ASSERT_TRUE(run.finished);
  ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 71);
  EXPECT_EQ(run.out.rfind("Every card seen", 0), 0u) << run.out;
  const std::string prefix = "korvane: --win-rates: thread ";
  const std::string suffix =
      " of 256 cannot be started: Resource temporarily unavailable; fewer --jobs may do\n";
  ASSERT_GT(run.err.size(), prefix.size() + suffix.size()) << run.err;
  EXPECT_EQ(run.err.substr(0, prefix.size()), prefix) << run.err;
  EXPECT_EQ(run.err.substr(run.err.size() - suffix.size()), suffix) << run.err;
}

}  // namespace
}  // namespace korvane::e2e
