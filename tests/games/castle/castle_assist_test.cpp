#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "games/castle/castle_assist.h"
#include "games/castle/castle_fixture.h"
#include "solver/castle/castle_model.h"
#include "solver/search/search.h"

namespace korvane::games::castle {
namespace {

// The assist keys as a player types them: written out here, not taken from the code.
const std::string kUndo = "\b", kRedo = "\x19", kHint = "?", kFinish = "\r";
const std::string kCtrlC = "\x03", kCtrlD = "\x04", kCtrlG = "\x07";
constexpr int kRight = 2;

std::string Ctrl(int pile) { return std::string(1, char(pile)); }

solver::Outcome Solved(const Castle& t) { return solver::Search<solver::CastleModel>{}.Run(t).outcome; }

// A lost table: every reversal used up and no top card that goes anywhere (kings, jacks, nines
// and a seven on the piles, a five in the reserve, each rank two apart, no two on top).
Castle LostTable() {
  Castle t;
  for (cards::Suit s : {kClubs, kDiamonds, kHearts, kSpades}) FillBase(t, s, 1);
  const std::vector<int> tops = {C(kClubs, 13), C(kDiamonds, 13), C(kClubs, 11), C(kDiamonds, 11),
                                 C(kClubs, 9),  C(kDiamonds, 9),  C(kClubs, 7)};
  const int reserve_top = C(kClubs, 5);
  int p = 0;
  for (int c = 1; c <= 52; ++c) {
    if (cards::Rank(c) == cards::kAce || c == reserve_top ||
        std::find(tops.begin(), tops.end(), c) != tops.end())
      continue;
    t.pile(p % kPiles + 1).push_back(c);
    ++p;
  }
  for (int q = 1; q <= kPiles; ++q) t.pile(q).push_back(tops[q - 1]);
  t.reserve = Reserve{reserve_top};
  t.reversed.fill(true);
  return t;
}

// Won by a line of forty moves whose first is B onto D or D onto A; A onto E, A onto F and
// G onto D, the other moves it has, lose.
Castle HintTable() {
  Castle t;
  FillBase(t, kClubs, 4);
  FillBase(t, kDiamonds, 7);
  FillBase(t, kHearts, 4);
  FillBase(t, kSpades, 6);
  SetPile(t, 1, {C(kClubs, 10), C(kClubs, 6), C(kHearts, 10)});
  SetPile(t, 2, {C(kSpades, 13), C(kDiamonds, 12), C(kSpades, 10), C(kHearts, 8)});
  SetPile(t, 3, {C(kClubs, 13), C(kDiamonds, 10), C(kHearts, 6)});
  SetPile(t, 4, {C(kClubs, 11), C(kSpades, 11), C(kHearts, 12), C(kClubs, 12), C(kDiamonds, 13),
                 C(kHearts, 9)});
  SetPile(t, 5, {C(kSpades, 9), C(kClubs, 9), C(kDiamonds, 11)});
  SetPile(t, 6, {C(kSpades, 12), C(kSpades, 7), C(kDiamonds, 8), C(kHearts, 7), C(kHearts, 5),
                 C(kHearts, 11)});
  SetPile(t, 7, {C(kHearts, 13), C(kClubs, 5), C(kClubs, 7), C(kDiamonds, 9), C(kSpades, 8),
                 C(kClubs, 8)});
  t.reversed.fill(true);
  t.reversed[6] = false;
  return t;
}

// Everything home but the hearts' queen and king in the reserve, clubs from the jack up on
// pile A (the jack on top) and the king of diamonds on pile B.
Castle FinishableTable() {
  Castle t;
  FillBase(t, kClubs, 10);
  FillBase(t, kDiamonds, 12);
  FillBase(t, kHearts, 11);
  FillBase(t, kSpades, 13);
  t.reserve = Reserve{C(kHearts, 13), C(kHearts, 12)};
  SetPile(t, 1, {C(kClubs, 13), C(kClubs, 12), C(kClubs, 11)});
  SetPile(t, 2, {C(kDiamonds, 13)});
  return t;
}

struct CastleAssist : CastleFixture {
  void SetUp() override {
    CastleFixture::SetUp();
    game.assist.options.on = true;
  }
  // Keys played from the table as it stands, then the deal given up (Esc, Y) so the test can
  // look; the game goes on with its history on the next call.
  void Do(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) t.console.QueueKey(key);
    t.console.QueueKey(kEsc);
    t.console.QueueKey("Y");
    Run();
  }
  // The table, the score and the screen are those of `want`, as a fresh drawing shows it.
  void ExpectShown(const Castle& want) {
    EXPECT_TRUE(game.table == want);
    EXPECT_EQ(score, want.Score());
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(want)), "");
  }
};

// A move's keys among the assist keys, each of those or, with `stand_in`, a key without
// meaning in its place; Esc ends the game.
std::vector<std::string> AmongTheAssistKeys(const std::vector<std::string>& move, bool stand_in) {
  auto key = [&](const std::string& assist_key) { return stand_in ? "1" : assist_key; };
  std::vector<std::string> keys = {key(kUndo), key(kRedo)};
  keys.insert(keys.end(), move.begin(), move.end());
  for (const std::string& k : {kHint, kUndo, kFinish}) keys.push_back(key(k));
  keys.push_back(kEsc);
  return keys;
}

using CastleAssistOff = CastleFixture;

TEST_F(CastleAssistOff, TheAssistKeysPlayAsKeysWithoutMeaningAndEscEndsAtOnce) {
  struct Case {
    std::string name;
    Castle table;
    std::vector<std::string> move;
  } cases[] = {{"the sample table", SampleTable(), {"C", "B"}},
               {"a table that finishes", FinishableTable(), {"Q", "Z"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestPc plain_pc;
    int plain_score = 0;
    CastleGame plain(*plain_pc.ctx, plain_score);
    plain_pc.ctx->emblem = testing::kTestEmblem;
    plain_pc.pc->bios.Color(15, 0);
    plain.table = c.table;
    ShowCastleTable(plain);
    for (const std::string& key : AmongTheAssistKeys(c.move, true)) plain_pc.console.QueueKey(key);
    RunCastle(plain);

    Show(c.table);
    Play(AmongTheAssistKeys(c.move, false));
    EXPECT_TRUE(game.table == plain.table);
    EXPECT_FALSE(game.table == c.table);
    EXPECT_EQ(score, plain_score);
    EXPECT_EQ(VisiblePage(t.pc->video), VisiblePage(plain_pc.pc->video));
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, K, M, K, K, K, K}));
    EXPECT_TRUE(t.console.script_done());  // Esc ended the game: no question waited for
    EXPECT_FALSE(game.assist.history.started());
  }
}

// Each kind of step undone and redone: the model's tables at each step, the keys that make
// them from the sample table.
struct UndoCase {
  std::string name;
  std::vector<std::string> keys;
  std::vector<std::vector<Move>> steps;  // the rules' moves of each step, in order
  bool right_click_c = false;            // a right click on pile C before the keys
  std::function<void(Castle&)> setup = nullptr;  // on the sample table
};

std::vector<UndoCase> UndoCases() {
  return {
      {"the reserve's card to its base", {"Q", "Z"}, {{Move::ToBase(kReserve)}}},
      {"the reserve's card onto a pile", {"Q", "G"}, {{Move::ToPile(kReserve, 7)}}},
      {"a pile's card to its base", {"C", "Z"}, {{Move::ToBase(3)}}},
      {"a pile's card onto a pile", {"C", "B"}, {{Move::ToPile(3, 2)}}},
      {"a pile's card onto an empty pile", {"C", "A"}, {{Move::ToPile(3, 1)}}},
      {"a reversal with nothing moved", {kCtrlD, kEsc}, {{Move::Reverse(4)}}},
      {"a reversal, then a move from the reversed pile: two steps",
       {kCtrlC, "A"},
       {{Move::Reverse(3)}, {Move::ToPile(3, 1)}}},
      {"a reversal as the destination is part of the move",
       {"Q", kCtrlG},
       {{Move::Reverse(7), Move::ToPile(kReserve, 7)}},
       false,
       [](Castle& t) { SetPile(t, 7, {C(kSpades, 3), C(kHearts, 5)}); }},
      {"a reversal as a refused destination is a step once the choice is cancelled",
       {"Q", kCtrlG, kEsc},
       {{Move::Reverse(7)}}},
      {"a right click's reversal, then the move",
       {"A"},
       {{Move::Reverse(3)}, {Move::ToPile(3, 1)}},
       true},
      {"three moves", {"Q", "Z", "C", "Z", "D", "E"},
       {{Move::ToBase(kReserve)}, {Move::ToBase(3)}, {Move::ToPile(4, 5)}}},
  };
}

TEST_F(CastleAssist, UndoStepsBackThroughEachKindOfStepAndRedoReplaysIt) {
  for (const UndoCase& c : UndoCases()) {
    SCOPED_TRACE(c.name);
    game.assist.history = {};
    Castle start = SampleTable();
    if (c.setup) c.setup(start);
    std::vector<Castle> tables = {start};
    for (const std::vector<Move>& step : c.steps) {
      Castle next = tables.back();
      for (const Move& m : step) ASSERT_TRUE(Apply(next, m));
      tables.push_back(next);
    }
    Show(tables.front());
    ctx.mouse_on = 0;
    if (c.right_click_c) {
      MouseOn();
      ctx.mouse_on = 1;
      t.console.QueueClick(12, 28, kRight);
      t.console.QueueIdle(4);
    }
    Do(c.keys);
    ExpectShown(tables.back());
    for (int i = int(tables.size()) - 2; i >= 0; --i) {
      SCOPED_TRACE("undone to step " + std::to_string(i));
      Do({kUndo});
      ExpectShown(tables[std::size_t(i)]);
    }
    sink->Clear();
    Do({kUndo});  // at the deal: refused, nothing changes
    ExpectShown(tables.front());
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R, K}));  // key, refused, Esc
    for (std::size_t i = 1; i < tables.size(); ++i) {
      SCOPED_TRACE("redone to step " + std::to_string(i));
      Do({kRedo});
      ExpectShown(tables[i]);
    }
    sink->Clear();
    Do({kRedo});
    ExpectShown(tables.back());
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R, K}));
  }
}

TEST_F(CastleAssist, AMoveAfterAnUndoDropsTheStepsThatWereAhead) {
  const Castle start = SampleTable();
  Show(start);
  Do({"Q", "Z", "C", "Z", kUndo, kUndo, "C", "B"});
  Castle want = start;
  ASSERT_TRUE(Apply(want, Move::ToPile(3, 2)));
  ExpectShown(want);
  Do({kRedo});
  ExpectShown(want);
  Do({kUndo});
  ExpectShown(start);
}

// The keys of a solver's move, and the tables the player sees on the way: a reversal of the
// source comes before the card is chosen, so it is a step of its own.
std::vector<Castle> StepsOf(const Castle& from, const solver::CastleModel::Move& m) {
  std::vector<Castle> steps;
  Castle t = from;
  if (m.reverse != 0 && m.reverse == m.play.from) {
    Apply(t, Move::Reverse(m.reverse));
    steps.push_back(t);
  }
  Castle end = from;
  solver::CastleModel::Apply(end, m);
  steps.push_back(end);
  return steps;
}

TEST_F(CastleAssist, RandomGamesWithUndosAndRedosFollowAHistoryKeptAlongside) {
  ctx.sound_on = 0;
  std::mt19937 rng(2323);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  testing::TestPc render;
  int undone = 0, redone = 0, dropped = 0;
  for (int game_no = 0; game_no < 40; ++game_no) {
    SCOPED_TRACE(game_no);
    game.assist.history = {};
    StartCastle(game);
    std::vector<Castle> history = {game.table};
    std::size_t at = 0;
    auto step = [&](const Castle& next) {
      if (at + 1 < history.size()) ++dropped;
      history.resize(at + 1);
      history.push_back(next);
      ++at;
    };
    for (int action = 0; action < 80 && !history[at].Won(); ++action) {
      const Castle& now = history[at];
      std::vector<std::string> keys;
      const int kind = pick(0, 9);
      if (kind == 0) {
        keys = {kUndo};
        if (at > 0) --at, ++undone;
      } else if (kind == 1) {
        keys = {kRedo};
        if (at + 1 < history.size()) ++at, ++redone;
      } else if (kind == 2) {  // a reversal alone, the pile then let go
        const int p = pick(1, kPiles);
        keys = {Ctrl(p)};
        Castle next = now;
        Apply(next, Move::Reverse(p));
        if (HasCard(next, p)) keys.push_back(kEsc);
        if (!(next == now)) step(next);
      } else {
        const auto legal = solver::CastleModel::LegalMoves(now);
        if (legal.empty()) continue;
        const auto& m = legal[pick(0, legal.size() - 1)];
        for (const std::string& k : assist::KeySteps(solver::CastleModel::Keys(m)))
          keys.push_back(solver::TypedBytes(k));
        for (const Castle& t_next : StepsOf(now, m)) step(t_next);
      }
      const bool won = history[at].Won();
      for (const std::string& key : keys) t.console.QueueKey(key);
      if (!won) {
        t.console.QueueKey(kEsc);
        t.console.QueueKey("Y");
      }
      Run();
      ASSERT_TRUE(t.console.script_done());
      ASSERT_TRUE(game.table == history[at]) << "after action " << action;
      ASSERT_EQ(score, history[at].Score());
      if (won) break;
      ASSERT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, history[at])), "");
    }
    if (game.table.Won()) continue;
    // Back to the deal and forward to the end.
    std::vector<std::string> keys(at, kUndo);
    Do(keys);
    ASSERT_TRUE(game.table == history.front());
    ASSERT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, history.front())), "");
    Do(std::vector<std::string>(history.size() - 1, kRedo));
    ASSERT_TRUE(game.table == history.back());
    ASSERT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, history.back())), "");
  }
  // The random play did undo, redo and cut histories short.
  EXPECT_GT(undone, 50);
  EXPECT_GT(redone, 20);
  EXPECT_GT(dropped, 10);
}

// Which of Castle's labels are lit: "Q", "Z" or a pile's letter, in screen order.
std::string LitLabels(testing::TestPc& t) {
  std::string lit;
  if (t.Attr(4, 1) == 0x0F) lit += "Q";
  if (t.Attr(4, 25) == 0x0F) lit += "Z";
  for (int p = 1; p <= kPiles; ++p)
    if (t.Attr(8, PileLetterCol(p)) == 0x0F) lit += char('A' + p - 1);
  return lit;
}

TEST_F(CastleAssist, AHintLightsTheSourceAndDestinationOfAWinningMove) {
  const Castle start = HintTable();
  ASSERT_EQ(Solved(start), solver::Outcome::kWinnable);
  // The table has losing moves too, so a hint that lit any legal move would show.
  int losing = 0;
  for (const auto& m : solver::CastleModel::LegalMoves(start)) {
    Castle next = start;
    solver::CastleModel::Apply(next, m);
    losing += Solved(next) == solver::Outcome::kNotWinnable;
  }
  ASSERT_GE(losing, 3);

  Show(start);
  const std::string before = VisiblePage(t.pc->video);
  std::string lit_at_tone;
  sink->on_tone = [&](const platform::RecordingSink::Note& n) {
    if (n.hz == M) lit_at_tone = LitLabels(t);
  };
  Do({kHint});
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K}));  // the key, the hint's tone, the Esc's
  EXPECT_EQ(VisiblePage(t.pc->video), before);           // the labels at rest again
  EXPECT_TRUE(game.table == start);
  // The lit pair names a move (source first, as the labels read: letters by place); played,
  // it leaves a table the solver wins.
  ASSERT_EQ(lit_at_tone.size(), 2u);
  bool winning = false;
  for (const auto& m : solver::CastleModel::LegalMoves(start)) {
    const auto steps = assist::KeySteps(solver::CastleModel::Keys(m));
    std::string named;
    for (const std::string& step : steps) named += step.back();
    std::sort(named.begin(), named.end());
    std::string shown = lit_at_tone;
    std::sort(shown.begin(), shown.end());
    if (named != shown) continue;
    Castle next = start;
    solver::CastleModel::Apply(next, m);
    winning = winning || Solved(next) == solver::Outcome::kWinnable;
  }
  EXPECT_TRUE(winning) << "lit: " << lit_at_tone;
}

TEST_F(CastleAssist, AHintOnALostTableSaysSoInABoxThatAKeyCloses) {
  const Castle lost = LostTable();
  ASSERT_EQ(CardsOnceEach(lost), "");
  ASSERT_EQ(solver::CastleModel::LegalMoves(lost).size(), 0);
  Show(lost);
  const std::string before = VisiblePage(t.pc->video);
  std::string box;
  t.console.QueueKey(kHint);
  t.console.QueueAction([&] { box = t.Text(11, 22, 57); });
  t.console.QueueKey("X");  // any key closes the box, and is no move
  Do({});
  EXPECT_NE(box.find("This deal can no longer be won."), std::string::npos) << box;
  EXPECT_EQ(VisiblePage(t.pc->video), before);
  EXPECT_TRUE(game.table == lost);
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R, K}));
}

TEST_F(CastleAssist, EnterPlaysTheLastCardsToTheBasesWhenNothingElseIsLeftToDo) {
  Show(FinishableTable());
  t.console.QueueKey(kFinish);
  Run();  // no Esc: the game ends with its last move
  EXPECT_TRUE(game.table.Won());
  EXPECT_EQ(score, 52);
  EXPECT_TRUE(t.console.script_done());
  // Enter's own key tone, then each of the six moves played by the loop as typed: the source's
  // tone, the destination's.
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, M, K, M, K, M, K, M, K, M, K, M}));
}

TEST_F(CastleAssist, EnterIsRefusedWhileAMoveOtherThanToTheBasesIsNeeded) {
  struct Case {
    std::string name;
    std::function<void(Castle&)> change;
  } cases[] = {
      {"the sample table", [](Castle& t) { t = SampleTable(); }},
      // The queen of clubs over its jack: a pile move or a reversal is needed first.
      {"a card over the next one of its suit",
       [](Castle& t) { SetPile(t, 1, {C(kClubs, 13), C(kClubs, 11), C(kClubs, 12)}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.assist.history = {};
    Castle start = FinishableTable();
    c.change(start);
    Show(start);
    const std::string before = VisiblePage(t.pc->video);
    Do({kFinish});
    EXPECT_TRUE(game.table == start);
    EXPECT_EQ(VisiblePage(t.pc->video), before);
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R, K}));
  }
}

TEST_F(CastleAssist, EscAsksBeforeTheDealIsGivenUp) {
  struct Case {
    std::string answer;
    bool gives_up;
  } cases[] = {{"Y", true}, {"y", true}, {"\r", true}, {"N", false}, {"n", false}, {kEsc, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Show(SampleTable());
    const std::string before = VisiblePage(t.pc->video);
    std::string question;
    t.console.QueueKey(kEsc);
    t.console.QueueAction([&] { question = t.Text(11, 22, 57); });
    t.console.QueueKey(c.answer);
    // Playing on, the game takes a move and then ends on a confirmed Esc.
    if (!c.gives_up) Do({"C", "B"});
    if (c.gives_up) Run();
    EXPECT_TRUE(t.console.script_done());
    EXPECT_NE(question.find("Give up this deal?"), std::string::npos) << question;
    Castle want = SampleTable();
    if (!c.gives_up) {
      ASSERT_TRUE(Apply(want, Move::ToPile(3, 2)));
    }
    ExpectShown(want);
    if (c.gives_up) {
      EXPECT_EQ(VisiblePage(t.pc->video), before);  // the box put back what it covered
    }
  }
}

TEST_F(CastleAssist, WinnableDealsAreDealtWonByTheSolverAndShownAsDealt) {
  game.assist.options.winnable_deals = true;
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    testing::TestPcOptions options;
    options.seed = seed;
    testing::TestPc pc(options);
    int dealt_score = 0;
    CastleGame dealt(*pc.ctx, dealt_score);
    dealt.assist.options = game.assist.options;
    pc.ctx->emblem = testing::kTestEmblem;
    StartCastle(dealt);
    EXPECT_EQ(Solved(dealt.table), solver::Outcome::kWinnable);
    EXPECT_EQ(CardsOnceEach(dealt.table), "");
    EXPECT_EQ(dealt_score, 4);
    EXPECT_EQ(Differences(VisiblePage(pc.pc->video), RenderedScreen(dealt.table)), "");
  }
}

}  // namespace
}  // namespace korvane::games::castle
