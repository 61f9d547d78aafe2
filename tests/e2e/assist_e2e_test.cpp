// The assist keys in the real binary, played as a player would: with --assist a few moves, two
// undos, a hint followed, and a give-up refused and then confirmed; without it, the same keys
// change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "e2e/klondike_screen.h"
#include "games/assist/assist_keys.h"
#include "games/assist/assist_search.h"
#include "pc/clock.h"
#include "scores/show_score.h"
#include "solver/game_solver.h"
#include "solver/klondike/klondike_model.h"

namespace korvane::e2e::klondike {
namespace {

using games::klondike::MoveStockToDiscard;
using solver::KlondikeModel;

// A deal the solver wins at once, so that the binary's hint is the one worked out here.
constexpr uint64_t kWonSeed = 3;

// The label a key names on Klondike's table.
Label LabelOfKey(const std::string& key) {
  if (key == "Q") return {"Deck-Q", kLabelRow, 4};
  if (key == "X") return {"Discard-X", kLabelRow, 13};
  if (key == "Z") return {"Bases-Z", kLabelRow, 53};
  const int pile = key[0] - 'A' + 1;
  return {key, kLetterRow, LetterColumn(pile)};
}

// Every label at rest but those of `lit`, which are bright white.
std::string LitMismatch(const pty::PtyTerminal& term, const std::vector<std::string>& lit) {
  for (const std::string key : {"Q", "X", "Z", "A", "B", "C", "D", "E", "F", "G"}) {
    const Label label = LabelOfKey(key);
    const bool on = std::find(lit.begin(), lit.end(), key) != lit.end();
    if (auto m = HighlightMismatch(term, label, on ? label.name : ""); !m.empty()) return m;
  }
  return "";
}

class AssistE2e : public KlondikeTest {
 protected:
  // Klondike's first deal of a run with KORVANE_SEED=seed, on the screen.
  ::testing::AssertionResult Deal(uint64_t seed, Klondike& dealt) {
    if (auto r = OpenGameMenu(pty::keys::kEnter, "Klondike", 44); !r) return r;
    dealt = FirstDeal(seed);
    return PlayDeal([&] { return TableMismatch(term(), dealt); }, std::chrono::seconds(30));
  }
  ::testing::AssertionResult AwaitQuestion() {
    return Await([&] { return term().ScreenText().find("Give up this deal?") != std::string::npos; },
                 "the give-up question");
  }
};

TEST_F(AssistE2e, MovesUndoneTwiceAHintFollowedAndAGiveUpRefusedThenConfirmed) {
  Options options;
  options.args = {"--assist"};
  options.env = {"KORVANE_SEED=" + std::to_string(kWonSeed)};
  auto& t = Start(options);
  ASSERT_TRUE(AwaitMainMenu());
  Klondike table;
  ASSERT_TRUE(Deal(kWonSeed, table));

  // Three turns of the stock, then two of them undone.
  std::vector<Klondike> seen = {table};
  for (int turn = 1; turn <= 3; ++turn) {
    t.Send("QX");
    ASSERT_TRUE(MoveStockToDiscard(table));
    ASSERT_TRUE(AwaitTable(table, "turn " + std::to_string(turn)));
    seen.push_back(table);
  }
  for (int undo = 1; undo <= 2; ++undo) {
    t.Send(games::assist::kUndoKey);
    table = seen[seen.size() - 1 - undo];
    ASSERT_TRUE(AwaitTable(table, "undo " + std::to_string(undo)));
  }

  // The hint lights the first move of the line the solver finds from this table; its keys
  // play it.
  platform::VirtualClock clock;
  games::assist::AssistSearch<KlondikeModel> search(clock);
  const auto line = search.Run(table);
  ASSERT_EQ(line.outcome, solver::Outcome::kWinnable);
  const KlondikeModel::Move first = line.line.front();
  const std::vector<std::string> steps = games::assist::KeySteps(KlondikeModel::Keys(first));
  ASSERT_GE(steps.size(), 2u);
  t.Send(games::assist::kHintKey);
  ASSERT_TRUE(AwaitMatch([&] { return LitMismatch(t, {steps[0], steps[1]}); },
                         "the hint's labels " + steps[0] + " and " + steps[1] + " lit"));
  t.Send(solver::TypedBytes(KlondikeModel::Keys(first)));
  ASSERT_TRUE(KlondikeModel::Apply(table, first));
  ASSERT_TRUE(AwaitTable(table, "the hint's move made"));

  // Esc asks first: N plays on with the table as it was, Y gives the deal up.
  t.Send(pty::keys::kEsc);
  ASSERT_TRUE(AwaitQuestion());
  t.Send("N");
  ASSERT_TRUE(AwaitTable(table, "the question closed, the table back"));
  t.Send(pty::keys::kEsc);
  ASSERT_TRUE(AwaitQuestion());
  t.Send("Y");
  ASSERT_TRUE(AwaitScoreBox(table.Score(), scores::RankTitle(table.Score())));
}

TEST_F(AssistE2e, WithoutAssistItsKeysChangeNothing) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  Klondike table;
  ASSERT_TRUE(PlayGame(table));
  t.Send("QX");
  ASSERT_TRUE(MoveStockToDiscard(table));
  ASSERT_TRUE(AwaitTable(table, "one turn"));
  for (const char* key : {games::assist::kUndoKey, games::assist::kRedoKey,
                          games::assist::kHintKey, games::assist::kFinishKey})
    t.Send(key);
  // A key after them still plays, and finds the table as it was.
  t.Send("QX");
  ASSERT_TRUE(MoveStockToDiscard(table));
  ASSERT_TRUE(AwaitTable(table, "a second turn after the assist keys"));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(LitMismatch(t, {}).empty()) << LitMismatch(t, {});
  t.Send(pty::keys::kEsc);  // ends the deal at once
  ASSERT_TRUE(AwaitScoreBox(table.Score(), scores::RankTitle(table.Score())));
}

}  // namespace
}  // namespace korvane::e2e::klondike
