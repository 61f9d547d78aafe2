// Nestor with the assist keys: undo and redo back to the deal, the hint, finishing by itself,
// the question before a deal is given up and winnable deals; and with assist off, none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "games/nestor/nestor_assist.h"
#include "games/nestor/nestor_deal.h"
#include "games/nestor/nestor_fixture.h"
#include "solver/search/search.h"

namespace korvane::games::nestor {
namespace {

const std::string kUndo = "\b", kRedo = "\x19", kHint = "?", kEnter = "\r";

std::string Ctrl(char letter) { return std::string(1, char(letter - 'A' + 1)); }

std::string LetterOf(const Place& place) {
  return std::string(1, char(place.kind == PlaceKind::kColumn ? 'A' + place.index - 1
                                                              : 'X' + place.index - 1));
}

// Every column's reversal used up: the tables below play with pairs alone.
Nestor NoReversalsLeft(Nestor n) {
  n.reversed.fill(true);
  return n;
}

// Two free kings that pair with each other strand the last two kings under the twos: a
// pair of them with a covering king must go first. Kings and twos only, every reversal spent.
Nestor KingsTrap() {
  Nestor n;
  SetColumn(n, 1, {C(kDiamonds, 13)});
  SetColumn(n, 2, {C(kSpades, 13)});
  SetColumn(n, 3, {C(kHearts, 2), C(kClubs, 13)});
  SetColumn(n, 4, {C(kHearts, 13), C(kSpades, 2)});
  return NoReversalsLeft(n);
}

// Two kings in one column with the only other cards of theirs gone: one of them never pairs.
Nestor LostTable() {
  Nestor n;
  SetColumn(n, 1, {C(kHearts, 13), C(kClubs, 2), C(kSpades, 13)});
  SetColumn(n, 2, {C(kDiamonds, 2)});
  n.reserve(1).push_back(C(kSpades, 2));
  return NoReversalsLeft(n);
}

// The deal of the first game on a PC with this seed as plain shuffles give it.
NestorDeal PlainDeal(uint64_t seed) {
  testing::TestPcOptions options;
  options.seed = seed;
  testing::TestPc twin(options);
  return ShuffleAndDeal(cards::ShufflesOf(*twin.ctx));
}

struct NestorAssist : NestorFixture {
  void SetUp() override {
    NestorFixture::SetUp();
    game.assist.options.on = true;
  }
  // Queues keys, each a read of its own.
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) t.console.QueueKey(key);
  }
  // Checks what the game shows when it next waits for a key. The mouse handler looks at the
  // pointer once after each key, before the game plays it: that look is given an idle read.
  void Then(std::function<void()> check) {
    t.console.QueueIdle(1);
    t.console.QueueAction(std::move(check));
  }
  // The table, the score and the screen as a fresh drawing of `table`.
  void ExpectShowing(const Nestor& table) {
    EXPECT_TRUE(game.table == table);
    EXPECT_EQ(score, table.Score());
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, table)), "");
  }
  // Ends the game with the question answered yes.
  void GiveUp() { Type({kEsc, "Y"}); }

  testing::TestPc render;
};

using NestorAssistOff = NestorFixture;

TEST_F(NestorAssistOff, TheAssistKeysAreKeysWithoutMeaningAndEscEndsAtOnce) {
  // With nothing chosen, and with a card in hand (where they are no keys of assist either).
  Show(SampleTable());
  Play({"B", "Y", kUndo, kRedo, kHint, kEnter, "C", kUndo, kRedo, kHint, kEnter, kEsc, kEsc});
  Nestor expected = SampleTable();
  Apply(expected, Move::Pair(Place::Column(2), Place::Reserve(2)));
  EXPECT_TRUE(t.console.script_done());  // the last Esc ended the game with no question
  EXPECT_TRUE(game.table == expected);
  EXPECT_EQ(score, expected.Score());
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K, K, K, K, K, M, M, M, M, K, K}));
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");
}

TEST_F(NestorAssist, WithACardInHandTheAssistKeysAreKeysWithoutMeaning) {
  Show(SampleTable());
  Type({"B", "Y", "C", kUndo, kRedo, kHint, kEnter, kEsc});
  Then([&] {
    Nestor expected = SampleTable();
    Apply(expected, Move::Pair(Place::Column(2), Place::Reserve(2)));
    ExpectShowing(expected);
  });
  GiveUp();
  Run();
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K, M, M, M, M, K, K}));
}

// One step of play: its keys from the sample table (with `setup`), and the table they leave.
struct UndoCase {
  std::string name;
  std::function<void(Nestor&)> setup;
  std::vector<std::string> keys;
  std::function<void(Nestor&)> played;
};

std::vector<UndoCase> UndoCases() {
  const auto pair = [](Place a, Place b) {
    return [a, b](Nestor& n) { ASSERT_TRUE(Apply(n, Move::Pair(a, b))); };
  };
  const auto reverse = [](int c) {
    return [c](Nestor& n) { ASSERT_TRUE(Apply(n, Move::Reverse(c))); };
  };
  return {
      {"two columns' tops", nullptr, {"C", "A"}, pair(Place::Column(1), Place::Column(3))},
      {"a column and a reserve card", nullptr, {"B", "Y"},
       pair(Place::Column(2), Place::Reserve(2))},
      {"two reserve cards", [](Nestor& n) { n.reserve(3).push_back(C(kClubs, 9)); }, {"X", "Z"},
       pair(Place::Reserve(1), Place::Reserve(3))},
      {"a reversal, its new top card put back", nullptr, {Ctrl('E'), "E"}, reverse(5)},
      {"a reversal of an empty column", nullptr, {Ctrl('D')}, reverse(4)},
      {"a reversal inside a choice, with a refusal", nullptr, {"B", Ctrl('C'), kEsc}, reverse(3)},
      {"a reversal and a pair with its new top card", nullptr, {Ctrl('A'), "X"},
       [](Nestor& n) {
         ASSERT_TRUE(Apply(n, Move::Reverse(1)));
         ASSERT_TRUE(Apply(n, Move::Pair(Place::Column(1), Place::Reserve(1))));
       }},
      {"a reversal inside a choice, then the pair",
       [](Nestor& n) { SetColumn(n, 7, {C(kHearts, 5), C(kSpades, 7)}); }, {"A", Ctrl('G')},
       [](Nestor& n) {
         ASSERT_TRUE(Apply(n, Move::Reverse(7)));
         ASSERT_TRUE(Apply(n, Move::Pair(Place::Column(1), Place::Column(7))));
       }},
  };
}

TEST_F(NestorAssist, UndoAfterEachKindOfMoveRestoresTableScreenAndScoreAndRedoPlaysItAgain) {
  for (const UndoCase& c : UndoCases()) {
    SCOPED_TRACE(c.name);
    game.assist.history = {};
    Nestor start = SampleTable();
    if (c.setup) c.setup(start);
    Nestor played = start;
    c.played(played);
    ASSERT_FALSE(played == start);
    Show(start);
    Type(c.keys);
    Then([&] { ExpectShowing(played); });
    Type({kUndo});
    Then([&] { ExpectShowing(start); });
    Type({kRedo});
    Then([&] { ExpectShowing(played); });
    Type({kUndo});
    Then([&] { ExpectShowing(start); });
    GiveUp();
    Run();
    EXPECT_TRUE(t.console.script_done());
  }
}

TEST_F(NestorAssist, UndoToTheDealAndRedoToTheEndGiveTheSameTables) {
  // A deal the solver wins, and its line typed as the player would, but for its last move.
  solver::Search<solver::NestorModel> search;
  Nestor start;
  solver::SearchResult<Move> result;
  for (uint64_t seed = 1; result.outcome != solver::Outcome::kWinnable; ++seed) {
    ASSERT_LT(seed, 200u) << "no winnable deal among the first seeds";
    start = PlainDeal(seed).table;
    result = search.Run(start);
  }
  Show(start);
  std::vector<Nestor> tables = {start};
  for (std::size_t i = 0; i + 1 < result.line.size(); ++i) {
    Nestor next = tables.back();
    ASSERT_TRUE(Apply(next, result.line[i]));
    tables.push_back(next);
    for (const std::string& step : assist::KeySteps(solver::NestorModel::Keys(result.line[i])))
      Type({solver::TypedBytes(step)});
  }
  const std::size_t moves = tables.size() - 1;
  Then([&] { ExpectShowing(tables.back()); });
  for (std::size_t i = moves; i-- > 0;) {
    Type({kUndo});
    Then([&, i] { ExpectShowing(tables[i]); });
  }
  Type({kUndo});  // nothing before the deal: refused, nothing changes
  Then([&] { ExpectShowing(start); });
  for (std::size_t i = 1; i <= moves; ++i) {
    Type({kRedo});
    Then([&, i] { ExpectShowing(tables[i]); });
  }
  Type({kRedo});  // nothing ahead
  Then([&] { ExpectShowing(tables.back()); });
  GiveUp();
  Run();
  EXPECT_TRUE(t.console.script_done());
  const std::vector<int> pitches = sink->Pitches();
  EXPECT_EQ(std::count(pitches.begin(), pitches.end(), R), 2);  // the undo and the redo too many
}

// The player of the differential test: at each read with nothing chosen it checks the game
// against its own history of tables, then picks an action and types its keys one a read.
// Thrown out of the game once it strays from the history: nothing after that would tell more.
struct Stopped {};

struct HistoryPlayer {
  NestorAssist& f;
  std::mt19937& rng;
  std::vector<Nestor> history{};  // the tables of the deal so far, as the test sees them
  std::size_t at = 0;
  int actions_left = 0;
  std::deque<std::string> pending{};
  std::string answer{};  // to the question an Esc of `pending` asks; read outside the game's keys
  int undos = 0, redos = 0, refused = 0, checks = 0;

  int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  // A step the game makes, as a new table after the current one.
  void Played(const Nestor& table) {
    if (table == history[at]) return;
    history.resize(at + 1);
    history.push_back(table);
    ++at;
  }

  void CheckGame() {
    ++checks;
    ASSERT_TRUE(f.game.table == history[at]);
    ASSERT_EQ(f.score, history[at].Score());
    ASSERT_EQ(Differences(VisiblePage(f.t.pc->video), RenderedScreen(f.render, history[at])), "");
  }

  void PickAction() {
    const Nestor& now = history[at];
    const Moves legal = LegalMoves(now);
    const int n = actions_left-- > 0 ? Roll(100) : -1;
    if (n < 0) {  // the end: asked, and given up
      pending = {kEsc};
      answer = "Y";
    } else if (n < 40) {  // a pair that fits
      std::vector<Move> pairs;
      for (const Move& m : legal)
        if (m.kind == MoveKind::kPair) pairs.push_back(m);
      if (pairs.empty()) return PickAction();
      Move m = pairs[std::size_t(Roll(int(pairs.size())))];
      if (Roll(2)) std::swap(m.first, m.second);
      pending = {LetterOf(m.first), LetterOf(m.second)};
      Nestor next = now;
      Apply(next, m);
      Played(next);
    } else if (n < 52) {  // Ctrl+letter: a reversal if one is left, then a pair with the new
                          // top card if one fits, else the column's letter puts it back
      const int c = 1 + Roll(kColumns);
      Nestor next = now;
      Apply(next, Move::Reverse(c));
      pending = {Ctrl(char('A' + c - 1))};
      if (!next.column(c).empty()) {
        std::string partner = LetterOf(Place::Column(c));
        for (const Move& m : LegalMoves(next))
          if (m.kind == MoveKind::kPair &&
              (m.first == Place::Column(c) || m.second == Place::Column(c))) {
            partner = LetterOf(m.first == Place::Column(c) ? m.second : m.first);
            Apply(next, m);
            break;
          }
        pending.push_back(partner);
      }
      Played(next);
    } else if (n < 72) {
      pending = {kUndo};
      if (at > 0) --at, ++undos; else ++refused;
    } else if (n < 84) {
      pending = {kRedo};
      if (at + 1 < history.size()) ++at, ++redos; else ++refused;
    } else if (n < 88) {
      pending = {kEsc};
      answer = Roll(2) ? "N" : kEsc;  // asked, and played on
    } else {  // keys that choose and cancel, or mean nothing
      static const std::vector<std::vector<std::string>> kNothing = {
          {"B", "B"}, {"X", "X"}, {"H"}, {"1"}, {"W", " "}};
      const auto& keys = kNothing[std::size_t(Roll(int(kNothing.size())))];
      pending.assign(keys.begin(), keys.end());
    }
  }

  void operator()(std::string& key) {
    if (!key.empty()) return;
    if (pending.empty()) {
      CheckGame();
      if (::testing::Test::HasFatalFailure()) throw Stopped{};
      PickAction();
    }
    key = pending.front();
    pending.pop_front();
    if (key == kEsc && pending.empty() && !answer.empty()) {
      f.t.pc->keyboard.Push(answer);
      answer.clear();
    }
  }
};

TEST_F(NestorAssist, RandomPlayWithUndoAndRedoFollowsTheHistoryOfTables) {
  ctx.sound_on = 0;
  t.console.idle_limit = 1 << 30;  // every key comes from the player
  std::mt19937 rng(77031);
  HistoryPlayer player{*this, rng};
  ctx.game_mouse[kGameNumber] = [&player](std::string& key) { player(key); };
  for (int game_no = 0; game_no < 300 && !HasFatalFailure(); ++game_no) {
    SCOPED_TRACE(game_no);
    StartNestor(game);
    player.history = {game.table};
    player.at = 0;
    player.pending.clear();
    player.answer.clear();
    player.actions_left = std::uniform_int_distribution<int>(5, 80)(rng);
    try {
      RunNestor(game);
    } catch (const Stopped&) {
      break;
    }
    if (game.table.Won()) {
      ASSERT_TRUE(game.table == player.history[player.at]);
      ASSERT_EQ(score, 52);
    }
  }
  EXPECT_GT(player.checks, 5000);
  EXPECT_GT(player.undos, 1000);
  EXPECT_GT(player.redos, 300);
  EXPECT_GT(player.refused, 50);
}

// The places whose letters are lit, columns then reserve cards.
std::vector<Place> LitPlaces(const testing::TestPc& t) {
  std::vector<Place> lit;
  for (int c = 1; c <= kColumns; ++c)
    if (t.Attr(kLetterRow, ColumnLetterCol(c)) == 0x0F) lit.push_back(Place::Column(c));
  for (int r = 1; r <= kReserves; ++r)
    if (t.Attr(kReserveLetterRow, ReserveLetterCol(r)) == 0x0F) lit.push_back(Place::Reserve(r));
  return lit;
}

TEST_F(NestorAssist, TheHintLightsTheTwoCardsOfAPairOnAWinningLine) {
  const Nestor trap = KingsTrap();
  // The trap is real: pairing the two free kings loses, each other pair of kings wins.
  solver::Search<solver::NestorModel> search;
  Nestor free_kings = trap;
  ASSERT_TRUE(Apply(free_kings, Move::Pair(Place::Column(1), Place::Column(2))));
  ASSERT_EQ(search.Run(free_kings).outcome, solver::Outcome::kNotWinnable);
  ASSERT_EQ(search.Run(trap).outcome, solver::Outcome::kWinnable);

  Show(trap);
  std::vector<Place> lit;
  Type({kHint});
  Then([&] { lit = LitPlaces(t); });
  Type({"H"});  // a key ends the hint and is then the game's
  Then([&] { ExpectShowing(trap); });  // every label at rest again
  GiveUp();
  Run();
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K, K}));
  ASSERT_EQ(lit.size(), 2u);
  Nestor after = trap;
  ASSERT_TRUE(Apply(after, Move::Pair(lit[0], lit[1])));
  EXPECT_EQ(search.Run(after).outcome, solver::Outcome::kWinnable);
}

TEST_F(NestorAssist, TheHintOfAReversalLightsItsColumnAlone) {
  // No pair on offer: only reversing A or B brings a king to pair with the other's.
  Nestor n;
  SetColumn(n, 1, {C(kHearts, 13), C(kClubs, 2)});
  SetColumn(n, 2, {C(kDiamonds, 2), C(kSpades, 13)});
  n.reversed.fill(true);
  n.reversed[0] = n.reversed[1] = false;
  Show(n);
  std::vector<Place> lit;
  Type({kHint});
  Then([&] { lit = LitPlaces(t); });
  Type({"H"});
  GiveUp();
  Run();
  ASSERT_EQ(lit.size(), 1u);
  ASSERT_EQ(lit[0].kind, PlaceKind::kColumn);
  Nestor after = n;
  ASSERT_TRUE(Apply(after, Move::Reverse(lit[0].index)));
  EXPECT_EQ(solver::Search<solver::NestorModel>().Run(after).outcome, solver::Outcome::kWinnable);
}

TEST_F(NestorAssist, EachKeyStepOfALineLightsThePlaceItNames) {
  using Traits = assist::AssistTraits<NestorGame>;
  const struct {
    std::string step;
    Place place;
  } cases[] = {{"A", Place::Column(1)},  {"^A", Place::Column(1)}, {"G", Place::Column(7)},
               {"^G", Place::Column(7)}, {"X", Place::Reserve(1)}, {"Z", Place::Reserve(3)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    Show(SampleTable());
    Traits::LightStep(game, c.step);
    EXPECT_EQ(LitPlaces(t), std::vector<Place>{c.place});
    Traits::ShowLabels(game);
    EXPECT_TRUE(LitPlaces(t).empty());
  }
}

TEST_F(NestorAssist, OnALostTableTheHintSaysSoInABoxThatAKeyCloses) {
  const Nestor lost = LostTable();
  ASSERT_FALSE(LegalMoves(lost).empty());  // moves are left, but no win
  Show(lost);
  Type({kHint});
  Then([&] {
    EXPECT_NE(t.Text(assist::kBoxTop).find("This deal can no longer be won."), std::string::npos);
    EXPECT_NE(Differences(VisiblePage(t.pc->video), RenderedScreen(render, lost)), "");
  });
  Type({"H"});
  Then([&] { ExpectShowing(lost); });
  GiveUp();
  Run();
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R, K}));
}

TEST_F(NestorAssist, EnterRemovesThePairsLeftWhenTheyClearTheTable) {
  Nestor n;
  SetColumn(n, 1, {C(kHearts, 5), C(kClubs, 9)});
  SetColumn(n, 2, {C(kDiamonds, 9)});
  SetColumn(n, 3, {C(kSpades, 5)});
  n.reserve(2).push_back(C(kHearts, 1));
  n.reserve(3).push_back(C(kClubs, 1));
  Show(NoReversalsLeft(n));
  Play(std::vector<std::string>{kEnter});  // no Esc: the pairs typed for the player end the game
  EXPECT_TRUE(t.console.script_done());
  EXPECT_TRUE(game.table.Won());
  EXPECT_EQ(score, 52);
  // Enter's key, then each pair's source and partner as if typed.
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, M, K, M, K, M}));
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(t.Text(kColumnTopRow, ColumnCol(c), ColumnCol(c) + 9),
                                         std::string(10, ' '));
}

TEST_F(NestorAssist, EnterIsRefusedAndChangesNothingUnlessThePairsClearTheTable) {
  struct Case {
    std::string name;
    Nestor table;
  } cases[] = {
      {"the first pairs on offer strand two kings", KingsTrap()},
      {"a lost table", LostTable()},
      {"no pair on offer", SampleTable()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.assist.history = {};
    Show(c.table);
    Type({kEnter});
    Then([&] { ExpectShowing(c.table); });
    GiveUp();
    Run();
    EXPECT_TRUE(t.console.script_done());
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R, K}));
  }
}

TEST_F(NestorAssist, EscAsksFirstAndOnlyAYesEndsTheDeal) {
  struct Case {
    std::string answer;
    bool gives_up;
  } cases[] = {{"N", false}, {"n", false}, {kEsc, false}, {"Y", true}, {"y", true}, {kEnter, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    game.assist.history = {};
    Show(SampleTable());
    Type({kEsc});
    Then([&] {
      EXPECT_NE(t.Text(assist::kBoxTop).find("Give up this deal?"), std::string::npos);
      EXPECT_NE(t.Text(assist::kYesRow).find("[ Yes - Y ]"), std::string::npos);
    });
    Type({"H", c.answer});  // a key that answers nothing is ignored
    if (!c.gives_up) {
      Then([&] { ExpectShowing(SampleTable()); });
      Type({"B", "Y"});  // and the game goes on
      Type({kEsc, "Y"});
    }
    Run();
    EXPECT_TRUE(t.console.script_done());
    Nestor expected = SampleTable();
    if (!c.gives_up) Apply(expected, Move::Pair(Place::Column(2), Place::Reserve(2)));
    EXPECT_TRUE(game.table == expected);
    EXPECT_EQ(score, expected.Score());
  }
}

TEST_F(NestorAssist, AClickOnQuitAsksToo) {
  MouseOn();
  Show(SampleTable());
  t.console.QueueClick(19, 72);
  Then([&] { EXPECT_NE(t.Text(assist::kBoxTop).find("Give up this deal?"), std::string::npos); });
  Type({"N"});
  Then([&] { EXPECT_EQ(t.Text(assist::kBoxTop).find("Give up this deal?"), std::string::npos); });
  GiveUp();
  Run();
  EXPECT_TRUE(t.console.script_done());
}

struct NestorWinnableDeals : NestorFixture {
  void Deal(uint64_t seed, assist::AssistOptions options) {
    testing::TestPcOptions pc_options;
    pc_options.seed = seed;
    pc = std::make_unique<testing::TestPc>(pc_options);
    pc->ctx->emblem = testing::kTestEmblem;
    pc->ctx->sound_on = 0;
    dealt = std::make_unique<NestorGame>(*pc->ctx, dealt_score);
    dealt->assist.options = options;
    StartNestor(*dealt);
  }
  std::unique_ptr<testing::TestPc> pc;
  int dealt_score = -1;
  std::unique_ptr<NestorGame> dealt;
};

TEST_F(NestorWinnableDeals, EachDealIsProvedWinnableAndShownAsDealtAndAssistAloneDealsAsEver) {
  solver::Search<solver::NestorModel> search;  // the default limits
  int dealt_again = 0;
  for (uint64_t seed = 21; seed <= 34; ++seed) {  // four first deals among them are lost
    SCOPED_TRACE(seed);
    const NestorDeal plain = PlainDeal(seed);
    Deal(seed, assist::AssistOptions{true, true});
    EXPECT_EQ(search.Run(dealt->table).outcome, solver::Outcome::kWinnable);
    EXPECT_EQ(Differences(VisiblePage(pc->pc->video), RenderedScreen(dealt->table)), "");
    dealt_again += !(dealt->table == plain.table);
    for (const assist::AssistOptions& options :
         {assist::AssistOptions{true, false}, assist::AssistOptions{false, true}}) {
      Deal(seed, options);
      EXPECT_TRUE(dealt->table == plain.table);
    }
  }
  EXPECT_GT(dealt_again, 0);  // some first deals were not winnable and were dealt again
}

// Seed 25's first deal is lost.
constexpr uint64_t kLostFirstDealSeed = 25;

struct NestorWinnableDealing : NestorFixture {
  static testing::TestPcOptions Seeded() {
    testing::TestPcOptions options;
    options.seed = kLostFirstDealSeed;
    return options;
  }
  NestorWinnableDealing() : NestorFixture(Seeded()) {}
};

TEST_F(NestorWinnableDealing, OnlyTheDealKeptIsShownAndSounded) {
  // The deals a twin PC gives until the first that the hint's search proves won.
  testing::TestPc twin(Seeded());
  assist::AssistSearch<solver::NestorModel> search(twin.clock);
  NestorDeal kept = ShuffleAndDeal(cards::ShufflesOf(*twin.ctx));
  ASSERT_EQ(search.Run(kept.table).outcome, solver::Outcome::kNotWinnable);
  while (search.Run(kept.table).outcome != solver::Outcome::kWinnable)
    kept = ShuffleAndDeal(cards::ShufflesOf(*twin.ctx));

  game.assist.options = {true, true};
  StartNestor(game);
  EXPECT_TRUE(game.table == kept.table);
  EXPECT_EQ(sink->Pitches(), std::vector<int>(kept.steps.size(), M));  // its steps alone
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(kept.table)), "");
}

}  // namespace
}  // namespace korvane::games::nestor
