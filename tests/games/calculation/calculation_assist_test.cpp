#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "games/assist/assist_keys.h"
#include "games/calculation/calculation_assist.h"
#include "games/calculation/calculation_fixture.h"
#include "input/mouse.h"
#include "solver/calculation/calculation_model.h"
#include "solver/game_solver.h"
#include "solver/search/search.h"

namespace korvane::games::calculation {
namespace {

using Model = solver::CalculationModel;

// The assist keys as a player types them, written out here.
const std::string kUndo = "\b", kRedo = "\x19", kHint = "?", kFinish = "\r";
constexpr uint8_t kLit = 0x0F, kAtRest = 0x09;

// Z's j-th card (spades, as AlmostWon builds Z).
int ZCard(int j) { return cards::CardCode(kSpades, NeededRank(4, j)); }

// W, X and Y complete, Z holding its first `z_cards`; the cards Z still needs are nowhere yet.
Calculation ZShort(int z_cards) {
  Calculation c = AlmostWon();
  c.foundation(4).clear();
  for (int j = 1; j <= z_cards; ++j) c.foundation(4).push_back(ZCard(j));
  return c;
}

// Z needs its five, nine and king (cards 11, 12, 13), which lie on the discard piles as given,
// the stock used up.
Calculation ZNeedsThree(std::vector<int> a, std::vector<int> b = {}) {
  Calculation c = ZShort(10);
  for (int j : a) c.pile(1).push_back(ZCard(j));
  for (int j : b) c.pile(2).push_back(ZCard(j));
  return c;
}

// Z's five, nine and king on the stock, the king turned first, the nine next: each must wait
// on a discard pile for the five under them.
Calculation ZNeedsThreeFromTheStock() {
  Calculation c = ZShort(10);
  for (int j : {11, 12, 13}) c.stock.push_back(ZCard(j));
  return c;
}

// The nine, the five and the king on one pile, the stock used up: Z needs the five, which
// neither end of the pile shows, whichever way it is turned.
Calculation LostTable() { return ZNeedsThree({12, 11, 13}); }

solver::Outcome Solved(const Calculation& table) {
  solver::Search<Model> search{solver::SearchLimits{}};
  return search.Run(table).outcome;
}
bool Winnable(const Calculation& table) { return Solved(table) == solver::Outcome::kWinnable; }

// The keys a player types for a move of the solver's model, one read each.
std::vector<std::string> KeysOf(const Model::Move& move) {
  std::vector<std::string> keys;
  for (const std::string& step : assist::KeySteps(Model::Keys(move)))
    keys.push_back(solver::TypedBytes(step));
  return keys;
}

// The tables a player sees at rest while typing a move's keys, the last the move's own: a pile
// turned over before the stock's card is laid on it shows first with its card put back.
std::vector<Calculation> TablesSeen(const Calculation& table, const Model::Move& move) {
  std::vector<Calculation> seen;
  if (move.reverse_first && move.play.kind == MoveKind::kToPile) {
    seen.push_back(table);
    Apply(seen.back(), Reverse(move.play.target));
  }
  seen.push_back(table);
  EXPECT_TRUE(Model::Apply(seen.back(), move));
  return seen;
}

struct CalculationAssist : CalculationFixture {
  void SetUp() override {
    CalculationFixture::SetUp();
    game.assist.options.on = true;
  }
  void Queue(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) t.console.QueueKey(key);
  }
  // Once the keys before it are played: the table, its fresh drawing and the score are those
  // of `expected`. The game's mouse handler reads the console once more after a key that came
  // while it waited, so a key without meaning ("D") follows: what that read takes early is
  // then only that key, or the check before it, which comes to the same.
  void QueueCheck(const Calculation& expected, const std::string& what) {
    t.console.QueueAction([this, expected, what] { ExpectShows(expected, what); });
    t.console.QueueKey("D");
  }
  void ExpectShows(const Calculation& expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(game.table == expected);
    EXPECT_EQ(score, expected.Score());
    EXPECT_EQ(ctx.cards_left, expected.stock.size());
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, expected)), "");
  }
  // Ends the deal: Esc, then Y for the question.
  void GiveUp() { Queue({kEsc, "Y"}); }
  // The label attributes of Deck-Q, A..C and W..Z, as "Q", "A", ... for each one lit.
  std::set<std::string> LitLabels() const {
    std::set<std::string> lit;
    if (t.Attr(24, 3) == kLit) lit.insert("Q");
    for (int p = 1; p <= kPiles; ++p)
      if (t.Attr(3, 11 * p + 38) == kLit) lit.insert(std::string(1, char('A' + p - 1)));
    for (int k = 1; k <= kFoundations; ++k)
      if (t.Attr(1, 11 * k - 6) == kLit) lit.insert(std::string(1, char('W' + k - 1)));
    return lit;
  }
  testing::TestPc render;
};

// ---- assist off, and the keys' reach ----------------------------------------------------

struct InertCase {
  const char* name;
  bool assist_on;
  std::vector<std::string> keys, same_as;
};

TEST_F(CalculationFixture, TheAssistKeysDoWhatAKeyWithoutMeaningDoesWhenOffOrWithACardInHand) {
  const std::vector<InertCase> cases = {
      {"assist off, nothing chosen",
       false,
       {kUndo, "Q", "Z", kRedo, kHint, "B", "X", kFinish, kUndo, kEsc},
       {"D", "Q", "Z", "D", "D", "B", "X", "D", "D", kEsc}},
      {"assist on, a card in hand",
       true,
       {"B", kUndo, kRedo, kHint, kFinish, "X", "Q", kUndo, kFinish, "Z", kEsc, "Y"},
       {"B", "D", "D", "D", "D", "X", "Q", "D", "D", "Z", kEsc, "Y"}},
  };
  for (const InertCase& c : cases) {
    SCOPED_TRACE(c.name);
    game.assist.options.on = c.assist_on;
    Show(SampleTable());
    Play(c.same_as);
    const Calculation table = game.table;
    const std::string screen = VisiblePage(t.pc->video);
    const std::vector<int> tones = sink->Pitches();

    game.assist = {};
    game.assist.options.on = c.assist_on;
    Show(SampleTable());
    Play(c.keys);
    EXPECT_TRUE(t.console.script_done());
    EXPECT_TRUE(game.table == table);
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), screen), "");
    EXPECT_EQ(sink->Pitches(), tones);
  }
}

// ---- undo and redo ----------------------------------------------------------------------

struct UndoCase {
  const char* name;
  std::vector<std::string> keys;
  std::function<void(Calculation&)> change;
};

TEST_F(CalculationAssist, UndoAfterEachKindOfMoveRestoresTheTableTheScreenAndTheScore) {
  const std::vector<UndoCase> cases = {
      {"the stock's card onto a pile", {"Q", "B"}, [](Calculation& c) { Apply(c, ToPile(2)); }},
      {"Esc lays the stock's card on A", {"Q", kEsc}, [](Calculation& c) { Apply(c, ToPile(1)); }},
      {"the stock's card onto a foundation", {"Q", "Z"},
       [](Calculation& c) { Apply(c, ToFoundation(kStock, 4)); }},
      {"a pile's card onto a foundation", {"B", "X"},
       [](Calculation& c) { Apply(c, ToFoundation(2, 2)); }},
      {"a reversal, its card put back", {kCtrlA, kEsc}, [](Calculation& c) { Apply(c, Reverse(1)); }},
      {"a reversal that lays the stock's card", {"Q", kCtrlB},
       [](Calculation& c) {
         Apply(c, Reverse(2));
         Apply(c, ToPile(2));
       }},
      {"another pile reversed while a card is in hand, then the move", {"B", kCtrlA, "X"},
       [](Calculation& c) {
         Apply(c, Reverse(1));
         Apply(c, ToFoundation(2, 2));
       }},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    game.assist = {};
    game.assist.options.on = true;
    Show(SampleTable());
    Calculation after = SampleTable();
    c.change(after);
    ASSERT_FALSE(after == SampleTable());
    Queue(c.keys);
    QueueCheck(after, "after the move");
    Queue({kUndo});
    QueueCheck(SampleTable(), "undone");
    Queue({kRedo});
    QueueCheck(after, "redone");
    Queue({kUndo, kUndo});
    QueueCheck(SampleTable(), "a second undo at the deal");
    GiveUp();
    Run();
    EXPECT_TRUE(t.console.script_done());
    // The second undo's key tone and its refusal, then those of "D" and Esc; the question has
    // none.
    const std::vector<int> tones = sink->Pitches();
    ASSERT_GE(tones.size(), 4u);
    EXPECT_EQ(std::vector<int>(tones.end() - 4, tones.end()), (std::vector<int>{K, R, K, K}));
  }
}

TEST_F(CalculationAssist, UndoRestoresAReversalMadeWithARightClick) {
  MouseOn();
  Show(SampleTable());
  Calculation reversed = SampleTable();
  Apply(reversed, Reverse(1));
  t.console.QueueClick(5, PileCol(1) + 2, 2);  // reverses A, then takes its card
  t.console.QueueIdle(4);
  Queue({kEsc, "D"});  // puts the card back; "D" as in QueueCheck
  t.console.QueueAction([&] {
    EXPECT_TRUE(game.table == reversed);
    EXPECT_EQ(game.assist.history.steps_back(), 1u);
  });
  Queue({"D", kUndo, "D"});
  t.console.QueueAction([&] {
    EXPECT_TRUE(game.table == SampleTable());
    EXPECT_EQ(game.assist.history.steps_ahead(), 1u);
  });
  Queue({"D"});
  GiveUp();
  Run();
  input::MouseHide(ctx);
  EXPECT_TRUE(game.table == SampleTable());
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(SampleTable())), "");
}

// Plays a dealt game's first moves as the model's keys, returning the tables the player saw.
std::vector<Calculation> PlayedTables(const Calculation& dealt, std::mt19937& rng, int moves,
                                      std::vector<std::string>& keys) {
  std::vector<Calculation> tables{dealt};
  for (int i = 0; i < moves; ++i) {
    const auto legal = Model::LegalMoves(tables.back());
    if (legal.empty()) break;
    const Model::Move move = legal[std::uniform_int_distribution<int>(0, legal.size() - 1)(rng)];
    const std::vector<Calculation> seen = TablesSeen(tables.back(), move);
    if (seen.back().Won()) continue;
    for (const std::string& key : KeysOf(move)) keys.push_back(key);
    for (const Calculation& table : seen)
      if (!(table == tables.back())) tables.push_back(table);
  }
  return tables;
}

TEST_F(CalculationAssist, UndoAllTheWayToTheDealAndRedoToTheEndGiveTheSameTables) {
  StartCalculation(game);
  const Calculation dealt = game.table;
  std::mt19937 rng(7);
  std::vector<std::string> keys;
  const std::vector<Calculation> tables = PlayedTables(dealt, rng, 40, keys);
  ASSERT_GT(tables.size(), 20u);
  Queue(keys);
  QueueCheck(tables.back(), "the end");
  for (std::size_t i = tables.size() - 1; i-- > 0;) {
    Queue({kUndo});
    QueueCheck(tables[i], "undone to table " + std::to_string(i));
  }
  Queue({kUndo});
  QueueCheck(dealt, "nothing before the deal");
  for (std::size_t i = 1; i < tables.size(); ++i) {
    Queue({kRedo});
    QueueCheck(tables[i], "redone to table " + std::to_string(i));
  }
  Queue({kRedo});
  QueueCheck(tables.back(), "nothing after the end");
  GiveUp();
  Run();
  EXPECT_TRUE(t.console.script_done());
}

// Random games of random moves, undos and redos, against a history the test keeps itself.
TEST_F(CalculationAssist, RandomMovesUndosAndRedosFollowTheModelsHistory) {
  std::mt19937 rng(20250117);
  const auto chance = [&](double p) { return std::uniform_real_distribution<double>()(rng) < p; };
  for (int game_no = 0; game_no < 25; ++game_no) {
    SCOPED_TRACE(game_no);
    game.assist = {};
    game.assist.options.on = true;
    StartCalculation(game);
    std::vector<Calculation> history{game.table};
    std::size_t at = 0;
    bool won = false;
    for (int step = 0; step < 70 && !won; ++step) {
      const std::string what = "step " + std::to_string(step);
      if (chance(0.2)) {
        Queue({kUndo});
        if (at > 0) --at;
      } else if (chance(0.2)) {
        Queue({kRedo});
        if (at + 1 < history.size()) ++at;
      } else {
        const auto legal = Model::LegalMoves(history[at]);
        if (legal.empty()) continue;
        const Model::Move move =
            legal[std::uniform_int_distribution<int>(0, legal.size() - 1)(rng)];
        const std::vector<Calculation> seen = TablesSeen(history[at], move);
        Queue(KeysOf(move));
        won = seen.back().Won();
        for (const Calculation& table : seen) {
          if (table == history[at]) continue;  // a key that changed nothing is no step
          history.resize(at + 1);
          history.push_back(table);
          ++at;
        }
      }
      if (!won) QueueCheck(history[at], what);
    }
    if (!won) GiveUp();
    Run();
    ASSERT_TRUE(t.console.script_done());
    EXPECT_TRUE(game.table == history[at]);
    EXPECT_EQ(score, won ? 52 : history[at].Score());
    if (HasFailure()) return;
  }
}

// ---- the hint ---------------------------------------------------------------------------

// The moves of the model whose first two keys name exactly the places `lit`.
std::vector<Model::Move> MovesLit(const Calculation& table, const std::set<std::string>& lit) {
  std::vector<Model::Move> moves;
  for (const Model::Move& move : Model::LegalMoves(table)) {
    std::set<std::string> named;
    const auto steps = assist::KeySteps(Model::Keys(move));
    for (std::size_t i = 0; i < steps.size() && i < 2; ++i)
      named.insert(steps[i][0] == '^' ? steps[i].substr(1) : steps[i]);
    if (named == lit) moves.push_back(move);
  }
  return moves;
}

TEST_F(CalculationAssist, TheHintLightsTheFirstMoveOfAWinningLineWithATone) {
  const std::vector<std::pair<const char*, Calculation>> tables = {
      {"Z's last three cards on the stock, the king turned first", ZNeedsThreeFromTheStock()},
      {"the nine under the king, the five on its own", ZNeedsThree({12, 13}, {11})},
      {"a table of every kind of card", SampleTable()},
  };
  for (const auto& [name, table] : tables) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Winnable(table));
    game.assist = {};
    game.assist.options.on = true;
    Show(table);
    std::set<std::string> lit;
    std::vector<int> tones;
    Queue({kHint});
    t.console.QueueAction([&] {
      lit = LitLabels();
      tones = sink->Pitches();
    });
    t.console.QueueKey("D");  // ends the hint; a key without meaning then
    t.console.QueueAction([&] {
      EXPECT_EQ(LitLabels(), std::set<std::string>{});
      ExpectShows(table, "the labels at rest again");
    });
    GiveUp();
    Run();
    EXPECT_EQ(tones, (std::vector<int>{K, M}));
    ASSERT_FALSE(lit.empty());
    bool on_a_winning_line = false;
    for (const Model::Move& move : MovesLit(table, lit)) {
      Calculation next = table;
      ASSERT_TRUE(Model::Apply(next, move));
      on_a_winning_line = on_a_winning_line || next.Won() || Winnable(next);
    }
    EXPECT_TRUE(on_a_winning_line) << "lit: " << lit.size() << " labels, first " << *lit.begin();
  }
}

TEST_F(CalculationAssist, TheHintOnALostTableSaysSoInABoxThatAKeyCloses) {
  ASSERT_FALSE(Winnable(LostTable()));
  Show(LostTable());
  const std::string before = VisiblePage(t.pc->video);
  Queue({kHint});
  t.console.QueueAction([&] {
    EXPECT_EQ(t.Text(11, 24, 54), "This deal can no longer be won.");
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R}));
  });
  Queue({"x"});
  t.console.QueueAction([&] {
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), before), "");
    EXPECT_TRUE(game.table == LostTable());
  });
  GiveUp();
  Run();
  EXPECT_TRUE(t.console.script_done());
}

// ---- finishing by itself ----------------------------------------------------------------

TEST_F(CalculationAssist, EnterPlaysTheLastCardsToTheFoundationsWhenThatWins) {
  Show(ZNeedsThree({13, 12}, {11}));
  Play(std::vector<std::string>{kFinish});
  EXPECT_TRUE(t.console.script_done());
  EXPECT_TRUE(game.table.Won());
  EXPECT_EQ(score, 52);
  // Enter's key tone, then each move's two: B then Z, A then Z, twice.
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, M, K, M, K, M}));
  for (int k = 1; k <= kFoundations; ++k) EXPECT_EQ(t.Text(9, 11 * k - 10, 11 * k - 1), "   Done   ");
}

TEST_F(CalculationAssist, EnterIsRefusedWhileTheStockHoldsCardsOrAPileMustBeTurned) {
  const std::vector<std::pair<const char*, Calculation>> tables = {
      {"cards on the stock", SampleTable()},
      {"the last cards from the stock", ZNeedsThreeFromTheStock()},
      {"the nine only at the bottom of its pile", ZNeedsThree({12, 13, 11})},
      {"a lost table", LostTable()},
  };
  for (const auto& [name, table] : tables) {
    SCOPED_TRACE(name);
    game.assist = {};
    game.assist.options.on = true;
    Show(table);
    Queue({kFinish});
    QueueCheck(table, "after Enter");
    t.console.QueueAction([&] { EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R})); });
    GiveUp();
    Run();
    EXPECT_TRUE(t.console.script_done());
  }
}

TEST(CalculationFinishingKeys, TakesEachTopCardToAFoundationThatFitsItInAnOrderThatWins) {
  EXPECT_EQ(FinishingKeys(ZNeedsThree({13, 12}, {11})), "BZAZAZ");
  EXPECT_EQ(FinishingKeys(ZNeedsThree({12, 13, 11})), "");
  EXPECT_EQ(FinishingKeys(ZNeedsThreeFromTheStock()), "");
  // Two foundations that need a king each: either takes either.
  Calculation two_kings = ZShort(12);
  two_kings.foundation(1).pop_back();
  two_kings.pile(3).push_back(cards::CardCode(kClubs, 13));
  two_kings.pile(3).push_back(ZCard(13));
  EXPECT_EQ(FinishingKeys(two_kings), "CWCZ");
}

// ---- giving up --------------------------------------------------------------------------

TEST_F(CalculationAssist, EscAsksBeforeTheDealIsGivenUpAndNoPlaysOn) {
  Show(SampleTable());
  const std::string before = VisiblePage(t.pc->video);
  Queue({kEsc});
  t.console.QueueAction([&] { EXPECT_EQ(t.Text(11, 31, 48), "Give up this deal?"); });
  Queue({"N"});
  t.console.QueueAction([&] { EXPECT_EQ(Differences(VisiblePage(t.pc->video), before), ""); });
  Queue({"B", "X", kEsc, "Y"});
  Run();
  EXPECT_TRUE(t.console.script_done());
  Calculation expected = SampleTable();
  Apply(expected, ToFoundation(2, 2));
  EXPECT_TRUE(game.table == expected);
}

TEST_F(CalculationAssist, QOnTheUsedUpStockAsksWhileAMoveIsLeft) {
  Show(LostTable());
  ASSERT_FALSE(LegalMoves(LostTable()).empty());  // a reversal of A
  Queue({"Q"});
  t.console.QueueAction([&] { EXPECT_EQ(t.Text(11, 31, 48), "Give up this deal?"); });
  Queue({kEsc});
  QueueCheck(LostTable(), "played on");
  Queue({"Q", "\r"});
  Run();
  EXPECT_TRUE(t.console.script_done());
}

TEST_F(CalculationFixture, WithAssistOffEscAndQOnTheUsedUpStockEndTheDealAtOnce) {
  for (const std::string& key : {std::string(kEsc), std::string("Q")}) {
    SCOPED_TRACE(key);
    Show(LostTable());
    const std::string before = VisiblePage(t.pc->video);
    Play(std::vector<std::string>{key});
    EXPECT_TRUE(t.console.script_done());
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), before), "");
    EXPECT_EQ(sink->Pitches(), std::vector<int>{K});
  }
}

// ---- winnable deals ---------------------------------------------------------------------

// At the node budget the deal was chosen with: the default limits leave a few of them unknown.
TEST_F(CalculationAssist, WinnableDealsAreProvedWinnableBySearch) {
  game.assist.options.winnable_deals = true;
  for (int deal = 0; deal < 5; ++deal) {
    SCOPED_TRACE(deal);
    sink->Clear();
    StartCalculation(game);
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{M, M, M, M}));  // one deal shown, silently chosen
    EXPECT_EQ(CardsOnceEach(game.table), "");
    solver::SearchLimits limits;
    limits.node_budget = assist::kAnswerNodeBudget;
    solver::Search<Model> search{limits};
    EXPECT_EQ(solver::OutcomeName(search.Run(game.table).outcome), "winnable");
  }
}

TEST(CalculationAssistDeal, WithoutWinnableDealsTheFirstShuffleIsDealt) {
  for (const bool on : {false, true}) {
    testing::TestPc plain, assisted;
    int score_a = 0, score_b = 0;
    CalculationGame a(*plain.ctx, score_a), b(*assisted.ctx, score_b);
    b.assist.options.on = on;
    StartCalculation(a);
    StartCalculation(b);
    EXPECT_TRUE(a.table == b.table);
  }
}

}  // namespace
}  // namespace korvane::games::calculation
