// A whole deal of each game played to its end by keys, in tmux and in GNU screen told they
// are xterm-256color (the TERM that once garbled them): the solver's winning line typed key by
// key, each key's screen awaited cell by cell, a chosen pile let go by Esc on the way, and the
// score box of 52 at the end.
#include <gtest/gtest.h>

#include <string>

#include "matrix/matrix_test.h"
#include "solver/game_solver.h"

namespace korvane::matrix {
namespace {

struct Deal {
  int game;
  const char* hot_key;
  const char* name;
};
constexpr Deal kDeals[] = {{1, "k", "Klondike"},
                           {2, "c", "Castle"},
                           {3, "a", "Calculation"},
                           {4, "n", "Nestor"},
                           {5, "S", "Storehouse"}};

class WholeDealMatrix : public MatrixTest {
 protected:
  void PlayToTheEnd(const Deal& deal) {
    // The first winnable seed: the run's first deal is that seed's.
    solver::SeedSolver solver(solver::SearchLimits{200000});
    uint64_t seed = 1;
    solver::SeedAnswer answer;
    for (; seed <= 40; ++seed) {
      answer = solver.Solve(deal.game, seed);
      if (answer.outcome == solver::Outcome::kWinnable && !answer.keys.empty()) break;
    }
    ASSERT_LE(seed, 40u) << "no winnable " << deal.name << " deal among the first 40 seeds";
    SCOPED_TRACE(std::string(deal.name) + " seed " + std::to_string(seed) + ": " + answer.keys);
    const std::string keys = solver::TypedBytes(answer.keys);

    ASSERT_TRUE(StartKorvane({}, {"KORVANE_SEED=" + std::to_string(seed)}));
    ASSERT_TRUE(AwaitScreen("the main menu", Showing(" Korvane "), /*fresh=*/false));
    Type(deal.hot_key);
    ASSERT_TRUE(AwaitScreen("the game menu", Showing(std::string(" ") + deal.name + " ")));
    Type("p");
    ASSERT_TRUE(AwaitScreen("the deal", [](const LoggedScreenRecord& s) { return s.state == "live"; }));
    // The line's first key chooses a pile or turns the stock; where it chooses, Esc lets go.
    const LoggedScreenRecord dealt = last_screen();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      Type(keys.substr(i, 1));
      ASSERT_TRUE(AwaitScreen("key " + std::to_string(i + 1) + " of " +
                                  std::to_string(keys.size()),
                              [](const LoggedScreenRecord& s) { return s.state == "live"; }));
      if (i == 0 && SameText(last_screen(), dealt)) {  // a label lit, nothing moved
        Type("\x1b");
        ASSERT_TRUE(AwaitScreen("the first choice let go by Esc",
                                [](const LoggedScreenRecord& s) { return s.state == "live"; }));
        Type(keys.substr(0, 1));
        ASSERT_TRUE(AwaitScreen("the first key again",
                                [](const LoggedScreenRecord& s) { return s.state == "live"; }));
      }
    }
    ASSERT_TRUE(AwaitScreen("the score box of 52", Showing("Your Score was 52 out of"),
                            /*fresh=*/false));
  }
};

TEST_P(WholeDealMatrix, Klondike) { PlayToTheEnd(kDeals[0]); }
TEST_P(WholeDealMatrix, Castle) { PlayToTheEnd(kDeals[1]); }
TEST_P(WholeDealMatrix, Calculation) { PlayToTheEnd(kDeals[2]); }
TEST_P(WholeDealMatrix, Nestor) { PlayToTheEnd(kDeals[3]); }
TEST_P(WholeDealMatrix, Storehouse) { PlayToTheEnd(kDeals[4]); }

std::vector<TerminalKind> TerminalsToldTheyAreXterm() {
  std::vector<TerminalKind> kinds;
  for (const TerminalKind& kind : MarkedTerminalKinds())
    if (kind.host != Host::kLibvterm && kind.term == "xterm-256color") kinds.push_back(kind);
  return kinds;
}

INSTANTIATE_TEST_SUITE_P(Terminals, WholeDealMatrix, ::testing::ValuesIn(TerminalsToldTheyAreXterm()),
                         KindName);

}  // namespace
}  // namespace korvane::matrix
