// The assist's pieces that every game shares: the history of tables, the key steps of a line,
// and the search that gives up when its time is spent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/assist/assist_keys.h"
#include "games/assist/game_assist.h"
#include "games/assist/assist_search.h"
#include "games/assist/undo_history.h"
#include "games/assist/winnable_dealing.h"
#include "pc/clock.h"
#include "solver/klondike/klondike_model.h"
#include "solver/seeded_deal.h"

namespace korvane::games::assist {
namespace {

TEST(UndoHistory, StepsBackToTheDealAndForwardAgainAndANewMoveDropsWhatWasAhead) {
  UndoHistory<int> history;
  EXPECT_EQ(history.Undo(), nullptr);
  for (int table : {1, 1, 2, 3, 3}) history.Track(table);  // an unchanged table is no step
  EXPECT_EQ(history.steps_back(), 2u);
  EXPECT_EQ(*history.Undo(), 2);
  EXPECT_EQ(*history.Undo(), 1);
  EXPECT_EQ(history.Undo(), nullptr);  // the deal is as far back as it goes
  EXPECT_EQ(*history.Redo(), 2);
  history.Track(2);  // what the undo left: nothing changed
  EXPECT_EQ(history.steps_ahead(), 1u);
  history.Track(7);  // a new move after an undo
  EXPECT_EQ(history.steps_ahead(), 0u);
  EXPECT_EQ(history.Redo(), nullptr);
  EXPECT_EQ(*history.Undo(), 2);
  EXPECT_EQ(*history.Undo(), 1);
}

TEST(KeySteps, ACtrlLetterIsOneStep) {
  EXPECT_EQ(KeySteps("^AZQX"), (std::vector<std::string>{"^A", "Z", "Q", "X"}));
  EXPECT_EQ(KeySteps(""), std::vector<std::string>{});
  EXPECT_EQ(KeySteps("A^"), (std::vector<std::string>{"A", "^"}));  // a lone caret is a key
}

TEST(ReversalHintText, SpellsTheKeysAfterTheReversalAndNoCancelOfItsOwnPile) {
  const struct {
    const char* keys;
    const char* text;
  } cases[] = {
      {"^CZ", "Hint: Ctrl+C reverses C, then Z"},          // a pile's reversed card home
      {"^AAQA", "Hint: Ctrl+A reverses A, then A Q A"},    // reversed, put back, then the stock
      {"^DD", "Hint: reverse D (Ctrl+D)"},                 // the reversal is the whole move
      {"^B", "Hint: reverse B (Ctrl+B)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReversalHintText(KeySteps(c.keys)), c.text) << c.keys;
}

// A clock whose every reading is a millisecond later, so that a search that looks at it
// runs out of time after a known number of looks.
class TickingClock final : public platform::Clock {
 public:
  double SecondsSinceMidnight() override { return 0; }
  std::string DateText() override { return ""; }
  int64_t MonotonicMs() override { return ++looks_; }
  void SleepMicroseconds(int64_t) override {}
  int looks() const { return looks_; }

 private:
  int looks_ = 0;
};

TEST(AssistSearch, AnswersAWonDealWithItsFirstMoveAndGivesUpWhenTheTimeIsSpent) {
  platform::VirtualClock still;  // time stands: only the tables end a search
  AssistSearch<solver::KlondikeModel> search(still);
  // Seed 3 is won at once; seed 5819 needs far more than a hint's tables (it is lost).
  const Hint won = search.Find(solver::SeededKlondike(3));
  ASSERT_EQ(won.kind, HintKind::kMove);
  EXPECT_FALSE(won.keys.empty());

  TickingClock ticking;
  AssistSearch<solver::KlondikeModel> hurried(ticking);
  const auto result = hurried.Run(solver::SeededKlondike(5819));
  EXPECT_EQ(result.outcome, solver::Outcome::kUnknown);
  EXPECT_TRUE(result.timed_out);
  // One look sets the deadline, then one per kTimeCheckNodes tables until it has passed.
  EXPECT_LE(result.nodes, uint64_t(kAnswerMilliseconds + 1) * solver::kTimeCheckNodes);
  EXPECT_GE(result.nodes, uint64_t(kAnswerMilliseconds - 1) * solver::kTimeCheckNodes);
}

TEST(ShuffleUntilWinnable, StopsAtTheFirstDealProvedWonOrDealsTheLastUnsearched) {
  platform::VirtualClock still;
  AssistSearch<solver::KlondikeModel> search(still);
  const auto state = [](uint64_t seed) { return solver::SeededKlondike(seed); };
  // Seed 1's deal is proved lost at once, seed 3's won: lost, lost, won.
  std::vector<uint64_t> seeds = {1, 1, 3, 3};
  std::size_t next = 0;
  const auto won = ShuffleUntilWinnable(search, [&] { return seeds[next++]; }, state);
  EXPECT_TRUE(won.proved);
  EXPECT_EQ(won.deal, 3u);
  EXPECT_EQ(won.dealt, 3);
  EXPECT_EQ(next, 3u);  // no shuffle after the proof

  int shuffles = 0;
  const auto lost = ShuffleUntilWinnable(search, [&] { return ++shuffles, uint64_t(1); }, state);
  EXPECT_FALSE(lost.proved);
  EXPECT_EQ(lost.dealt, kMaxDeals);
  EXPECT_EQ(shuffles, kMaxDeals);
  EXPECT_EQ(lost.cut_off, 0);
}

}  // namespace
}  // namespace korvane::games::assist
