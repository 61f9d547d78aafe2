// The assist keys in Klondike: undo and redo back to the deal, the hint, finishing by itself,
// the question before a deal is given up, and winnable deals; and none of it with assist off.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "games/klondike/klondike_assist.h"
#include "games/klondike/klondike_fixture.h"
#include "solver/klondike/klondike_model.h"
#include "solver/search/search.h"
#include "solver/seeded_deal.h"

namespace korvane::games::klondike {
namespace {

using solver::KlondikeModel;

// The keys as a player types them, written out here.
const std::string kUndo = "\b", kRedo = "\x19", kHint = "?", kFinish = "\r";

bool Winnable(const Klondike& table) {
  solver::Search<KlondikeModel> search;
  return search.Run(table).outcome == solver::Outcome::kWinnable;
}

// The labels lit bright white, by their keys in the order the screen shows them.
std::string LitLabels(const testing::TestPc& t) {
  std::string lit;
  if (t.Attr(1, 4) == 0x0F) lit += "Q";
  if (t.Attr(1, 13) == 0x0F) lit += "X";
  if (t.Attr(1, 53) == 0x0F) lit += "Z";
  for (int p = 1; p <= kPiles; ++p)
    if (t.Attr(9, PileLetterCol(p)) == 0x0F) lit += char('A' + p - 1);
  return lit;
}

// Every card but those listed on its base: what is left of a game nearly won.
Klondike AllOnBasesBut(const std::vector<int16_t>& left) {
  Klondike k;
  for (int suit = 0; suit < 4; ++suit) {
    int top = cards::kKing;
    for (int16_t c : left)
      if (cards::SuitIndex(c) == suit) top = std::min(top, cards::Rank(c) - 1);
    FillBase(k, cards::Suit(suit), top);
  }
  return k;
}

using KlondikeAssistOff = KlondikeFixture;

struct KlondikeAssist : KlondikeFixture {
  void SetUp() override {
    KlondikeFixture::SetUp();
    game.assist.options.on = true;
  }

  // The table, the score, the stock's mirror and the screen as a fresh drawing of `expected`.
  void ExpectAtRest(const Klondike& expected) {
    EXPECT_TRUE(game.table == expected);
    EXPECT_EQ(score, expected.Score());
    EXPECT_EQ(ctx.cards_left, int(expected.stock.size()));
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");
  }
  // Runs once the game waits for the key after those queued before it.
  void AtThisPoint(std::function<void()> look) { t.console.QueueAction(std::move(look)); }
  // Each key in a polling pass of its own, so that a look queued after it waits for its work.
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) t.Key(key);
  }
  // Esc and the question answered with Y: the deal is given up.
  void GiveUp() { Keys({kEsc, "Y"}); }
  bool BoxSays(std::string_view text) const {
    return t.Text(11).find(text) != std::string::npos;
  }
};

TEST_F(KlondikeAssistOff, TheAssistKeysDoNothingAndEscEndsAtOnce) {
  Show(SampleTable());
  Play({kUndo, kRedo, kHint, kFinish, kEsc});  // ends: no question is asked
  EXPECT_TRUE(game.table == SampleTable());
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, K, K, K}));
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(SampleTable())), "");
}

TEST_F(KlondikeAssistOff, QOnAUsedUpStockEndsAtOnceThoughMovesAreLeft) {
  Klondike used_up = SampleTable();
  used_up.stock.clear();
  Show(used_up);
  Play("Q");
  EXPECT_TRUE(game.table == used_up);
}

// One step of each kind, from the sample table (or a change of it).
struct StepCase {
  std::string name;
  std::function<void(Klondike&)> setup;
  std::vector<std::string> keys;
};

std::vector<StepCase> EveryKindOfStep() {
  return {
      {"a stock turn (any key after Q)", nullptr, {"Q", "A"}},
      {"the stock's last card, which leaves Done",
       [](Klondike& k) { k.stock = {C(kClubs, 13)}; }, {"Q", "X"}},
      {"the discard pile's card onto a pile", nullptr, {"X", "B"}},
      {"the discard pile's ace to its base",
       [](Klondike& k) { k.discard.pop_back(), k.discard.push_back(C(kHearts, 1)); }, {"X", "Z"}},
      {"a pile's card to its base, turning one up",
       [](Klondike& k) { SetPile(k, 3, {C(kSpades, 6)}, {C(kDiamonds, 2)}); }, {"C", "Z"}},
      {"the last card of a run to its base",
       [](Klondike& k) { SetPile(k, 5, {C(kHearts, 4)}, {C(kSpades, 3), C(kDiamonds, 2)}); },
       {"E", "Z"}},
      {"a run of three onto a pile, turning one up", nullptr, {"E", "F"}},
      {"a king's run to an empty pile", nullptr, {"G", "A"}},
      {"a pile's only card onto another, leaving it empty", nullptr, {"C", "D"}},
  };
}

TEST_F(KlondikeAssist, UndoAfterEveryKindOfStepRestoresTableScreenAndScoreAndRedoReplaysIt) {
  for (const StepCase& c : EveryKindOfStep()) {
    SCOPED_TRACE(c.name);
    Klondike start = SampleTable();
    if (c.setup) c.setup(start);
    Show(start);
    game.assist.history = {};  // a new deal: the history starts at the table shown
    Klondike after;
    Keys(c.keys);
    AtThisPoint([&] {
      after = game.table;
      EXPECT_FALSE(after == start);  // the keys made their move
      sink->Clear();
    });
    Keys({kUndo});
    AtThisPoint([&] { ExpectAtRest(start); });
    Keys({kRedo});
    AtThisPoint([&] { ExpectAtRest(after); });
    Keys({kUndo});
    AtThisPoint([&] { ExpectAtRest(start); });
    GiveUp();
    Run();
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, K, K}));  // a key tone each, and Esc
  }
}

TEST_F(KlondikeAssist, UndoAtTheDealAndRedoWithNothingAheadAreRefused) {
  Show(SampleTable());
  Keys({kUndo, kRedo, "X", "B", kRedo});
  AtThisPoint([&] {
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R, K, R, K, M, K, R}));
    EXPECT_EQ(game.assist.history.steps_back(), 1u);
  });
  GiveUp();
  Run();
}

// "Q" then Esc shows the stock's card and changes nothing: undo steps back past it to the
// table before the last move, and draws the stock as a fresh screen does.
TEST_F(KlondikeAssist, ACancelledTurnIsNoStepOfItsOwn) {
  Show(SampleTable());
  Keys({"X", "B", "Q", kEsc, kUndo});
  AtThisPoint([&] { ExpectAtRest(SampleTable()); });
  GiveUp();
  Run();
}

// A player who makes random legal moves, undoes and redoes, through game 1's mouse handler,
// against a history of tables the test keeps itself.
struct HistoryPlayer {
  KlondikeGame& game;
  testing::TestPc& t;
  std::mt19937& rng;
  int steps_left = 0;
  std::vector<Klondike> tables{};  // the test's own history: the deal, then each step's table
  std::size_t at = 0;
  std::deque<std::string> pending{};
  bool turn_showing = false;  // "Q" then Esc left the stock's card face up until it is redrawn
  std::string typed{};
  testing::TestPc render{};
  bool checked_screen = false;

  void Start() {
    tables.assign(1, game.table);
    at = 0;
    pending.clear();
    typed.clear();
    turn_showing = false;
  }

  void Check() {
    ASSERT_TRUE(game.table == tables[at]) << typed;
    ASSERT_EQ(game.score, tables[at].Score()) << typed;
    if (turn_showing) return;
    ASSERT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, tables[at])), "")
        << typed;
    checked_screen = true;
  }

  void Plan() {
    if (steps_left-- <= 0) {
      pending = {kEsc};
      t.console.QueueKey("Y");  // the question's answer, read from the keyboard
      return;
    }
    const int r = std::uniform_int_distribution<int>(0, 99)(rng);
    if (r < 15) {
      pending = {kUndo};
      if (at > 0) --at, turn_showing = false;  // a refused undo draws nothing
    } else if (r < 25) {
      pending = {kRedo};
      if (at + 1 < tables.size()) ++at, turn_showing = false;
    } else if (r < 30 && !tables[at].stock.empty()) {
      pending = {"Q", kEsc};
      turn_showing = true;
    } else {
      const Moves moves = LegalMoves(tables[at]);
      if (moves.empty()) return Plan();
      const Move m = moves[std::uniform_int_distribution<int>(0, moves.size() - 1)(rng)];
      for (char c : KlondikeModel::Keys(KlondikeModel::Move::Play(m)))
        pending.push_back(std::string(1, c));
      if (m.from == From::kStock) turn_showing = false;
      Klondike next = tables[at];
      Apply(next, m);
      tables.resize(at + 1);
      tables.push_back(next);
      ++at;
    }
  }

  void operator()(std::string& key) {
    if (!key.empty()) return;
    if (pending.empty()) {
      Check();
      if (::testing::Test::HasFatalFailure()) {
        key = kEsc;
        t.console.QueueKey("Y");
        return;
      }
      Plan();
    }
    key = pending.front();
    pending.pop_front();
    typed += key == kEsc ? "^" : key == kUndo ? "<" : key == kRedo ? ">" : key;
  }
};

TEST_F(KlondikeAssist, RandomMovesUndosAndRedosFollowTheTablesOfTheGame) {
  ctx.sound_on = 0;
  t.console.idle_limit = 1 << 30;  // every key comes from the player, none from the script
  std::mt19937 rng(20250301);
  HistoryPlayer player{game, t, rng};
  ctx.game_mouse[kGameNumber] = [&player](std::string& key) { player(key); };
  for (int game_no = 0; game_no < 60 && !HasFatalFailure(); ++game_no) {
    SCOPED_TRACE(game_no);
    game.assist.history = {};
    StartKlondike(game);
    player.Start();
    player.steps_left = std::uniform_int_distribution<int>(20, 150)(rng);
    Run();
  }
  EXPECT_TRUE(player.checked_screen);
}

TEST_F(KlondikeAssist, UndoAllTheWayToTheDealAndRedoToTheEndGiveTheSameTables) {
  ctx.sound_on = 0;
  std::mt19937 rng(7);
  StartKlondike(game);
  const Klondike dealt = game.table;
  // Forty legal moves, typed.
  Klondike model = dealt;
  int steps = 0;
  for (; steps < 40; ++steps) {
    const Moves moves = LegalMoves(model);
    if (moves.empty()) break;
    const Move m = moves[std::uniform_int_distribution<int>(0, moves.size() - 1)(rng)];
    for (char k : KlondikeModel::Keys(KlondikeModel::Move::Play(m))) t.Key(std::string(1, k));
    Apply(model, m);
  }
  ASSERT_GT(steps, 20);
  AtThisPoint([&] { ExpectAtRest(model); });
  for (int i = 0; i < steps; ++i) Keys({kUndo});
  AtThisPoint([&] {
    ExpectAtRest(dealt);
    ctx.sound_on = 1;
  });
  Keys({kUndo});  // nothing further back
  AtThisPoint([&] {
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R}));
    ctx.sound_on = 0;
  });
  for (int i = 0; i < steps; ++i) Keys({kRedo});
  AtThisPoint([&] { ExpectAtRest(model); });
  GiveUp();
  Run();
}

// Hand-made tables with a short winning line and a legal first move that loses it, so that
// lighting just any move will not do.
struct HintCase {
  std::string name;
  Klondike table;
  Move losing;
};

std::vector<HintCase> HintCases() {
  // Hearts to the ten on their base, the jack on the discard pile, the queen the stock's last
  // card, the king on a pile: turning the queen over the jack loses.
  Klondike jack_first = AllOnBasesBut({C(kHearts, 11), C(kHearts, 12), C(kHearts, 13)});
  jack_first.discard = {C(kHearts, 11)};
  jack_first.stock = {C(kHearts, 12)};
  SetPile(jack_first, 4, {}, {C(kHearts, 13)});
  // The same a step earlier: the jack still in the stock, under the queen's turn.
  Klondike turn_first = jack_first;
  turn_first.discard.clear();
  turn_first.stock = {C(kHearts, 12), C(kHearts, 11)};
  return {
      {"the discard pile's jack before the stock's queen", jack_first, Move::StockToDiscard()},
      {"the king kept off the discard pile's jack",
       [&] {
         Klondike k = jack_first;
         k.pile(4).cards.clear(), k.pile(4).face_up = 0;
         SetPile(k, 7, {}, {C(kHearts, 13)});
         return k;
       }(),
       Move::StockToDiscard()},
  };
}

TEST_F(KlondikeAssist, TheHintLightsTheFirstMoveOfAWinningLine) {
  for (const HintCase& c : HintCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(CardsOnceEach(c.table), "");
    ASSERT_TRUE(Winnable(c.table));
    Klondike lost = c.table;
    ASSERT_TRUE(Apply(lost, c.losing));
    ASSERT_FALSE(Winnable(lost));
    Show(c.table);
    std::string lit;
    Keys({kHint});
    AtThisPoint([&] {
      lit = LitLabels(t);
      EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M}));
    });
    Keys({"Y"});  // a key ends the hint early and then reaches the game: nothing
    AtThisPoint([&] {
      EXPECT_EQ(LitLabels(t), "");  // at rest again
      ASSERT_EQ(lit.size(), 2u) << lit;
      // The labels in screen order; the move is the one whose keys they are.
      std::string keys = lit, sorted_lit = lit;
      std::sort(sorted_lit.begin(), sorted_lit.end());
      for (const Move& m : LegalMoves(c.table)) {
        std::string move_keys = KlondikeModel::Keys(KlondikeModel::Move::Play(m));
        std::string sorted = move_keys;
        std::sort(sorted.begin(), sorted.end());
        if (sorted == sorted_lit) keys = move_keys;
      }
      for (char k : keys) t.Key(std::string(1, k));
      t.console.QueueAction([&] {
        EXPECT_FALSE(game.table == c.table) << "the lit labels " << lit << " made no move";
        EXPECT_TRUE(Winnable(game.table)) << "the hint " << lit << " lost the game";
        GiveUp();
      });
    });
    Run();
  }
}

TEST_F(KlondikeAssist, AHintOnALostTableSaysSoInABoxAndTheScreenComesBack) {
  // The queen of hearts over the jack on the discard pile, the king of its colour the only
  // card it could lie on.
  Klondike lost = AllOnBasesBut({C(kHearts, 11), C(kHearts, 12), C(kHearts, 13)});
  lost.discard = {C(kHearts, 11), C(kHearts, 12)};
  SetPile(lost, 4, {}, {C(kHearts, 13)});
  ASSERT_EQ(CardsOnceEach(lost), "");
  Show(lost);
  Keys({kHint});
  AtThisPoint([&] {
    EXPECT_TRUE(BoxSays("This deal can no longer be won.")) << t.Text(11);
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R}));
  });
  Keys({"B"});  // closes the box and is used up
  AtThisPoint([&] { ExpectAtRest(lost); });
  GiveUp();
  Run();
}

// A clock that moves a millisecond each time it is read: a search on it runs out of time.
class HurriedClock final : public platform::Clock {
 public:
  double SecondsSinceMidnight() override { return 0; }
  std::string DateText() override { return ""; }
  int64_t MonotonicMs() override {
    ++reads_;
    return ++now_ms_;
  }
  void SleepMicroseconds(int64_t microseconds) override { now_ms_ += microseconds / 1000; }
  int reads() const { return reads_; }

 private:
  int64_t now_ms_ = 0;
  int reads_ = 0;
};

TEST_F(KlondikeAssist, AHintTheTimeRunsOutOnSaysNoLineWasFoundInTime) {
  // Seed 5819's deal is lost, but proved so only past a million tables: far beyond a hint.
  const Klondike hard = solver::SeededKlondike(5819);
  HurriedClock hurried;
  game.assist.search = std::make_unique<assist::AssistSearch<KlondikeModel>>(hurried);
  Show(hard);
  Keys({kHint});
  AtThisPoint([&] {
    EXPECT_TRUE(BoxSays("No winning line was found in time.")) << t.Text(11);
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R}));
    // The deadline ended it: a look at the clock each kTimeCheckNodes tables until the 200 ms
    // had passed, long before the node budget would have (a look per 256 of a million tables).
    EXPECT_GE(hurried.reads(), assist::kAnswerMilliseconds);
    EXPECT_LE(hurried.reads(), assist::kAnswerMilliseconds + 2);
  });
  Keys({"B"});  // closes the box and is used up
  AtThisPoint([&] { ExpectAtRest(hard); });
  GiveUp();
  Run();
}

// All face up, the stock used up: the bases take the rest in some order.
Klondike ReadyToFinish() {
  Klondike k = AllOnBasesBut({C(kClubs, 10), C(kClubs, 11), C(kClubs, 12), C(kClubs, 13),
                              C(kDiamonds, 11), C(kDiamonds, 12), C(kDiamonds, 13),
                              C(kHearts, 13), C(kSpades, 12), C(kSpades, 13)});
  k.discard = {C(kDiamonds, 13), C(kClubs, 12)};
  SetPile(k, 1, {}, {C(kHearts, 13), C(kSpades, 12), C(kDiamonds, 11)});
  SetPile(k, 2, {}, {C(kSpades, 13), C(kDiamonds, 12), C(kClubs, 11)});
  SetPile(k, 3, {}, {C(kClubs, 10)});
  SetPile(k, 4, {}, {C(kClubs, 13)});
  return k;
}

TEST_F(KlondikeAssist, EnterPlaysTheRestToTheBasesWithTheMovesOwnTonesAndWins) {
  const Klondike ready = ReadyToFinish();
  ASSERT_EQ(CardsOnceEach(ready), "");
  Show(ready);
  Play(kFinish);  // the game ends by itself: no Esc
  EXPECT_TRUE(game.table.Won());
  EXPECT_EQ(score, 52);
  std::vector<int> tones{K};
  for (int card = 0; card < 10; ++card) tones.insert(tones.end(), {K, M});
  EXPECT_EQ(sink->Pitches(), tones);
  // Each move drew its cards: the screen is the won table's.
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(game.table)), "");
}

TEST_F(KlondikeAssist, EnterIsRefusedWhileSomethingIsLeftToTurnOrToDecide) {
  struct Case {
    std::string name;
    std::function<void(Klondike&)> change;
  };
  const std::vector<Case> cases = {
      {"a card in the stock",
       [](Klondike& k) {
         k.discard.pop_back();
         k.stock = {C(kClubs, 12)};
       }},
      {"a face-down card, though the bases would take it once it turns up",
       [](Klondike& k) {
         SetPile(k, 1, {}, {C(kHearts, 13), C(kSpades, 12)});
         SetPile(k, 3, {C(kClubs, 10)}, {C(kDiamonds, 11)});
       }},
      {"the bases alone do not win (the king of clubs lies over its queen)",
       [](Klondike& k) {
         k.discard = {C(kClubs, 12), C(kClubs, 13)};
         SetPile(k, 4, {}, {C(kDiamonds, 13)});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Klondike table = ReadyToFinish();
    c.change(table);
    ASSERT_EQ(CardsOnceEach(table), "");
    Show(table);
    Keys({kFinish});
    AtThisPoint([&] {
      ExpectAtRest(table);
      EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R}));
    });
    GiveUp();
    Run();
  }
}

TEST_F(KlondikeAssist, EachPlaceAHintNamesLightsTheLabelTheLoopLightsForIt) {
  Show(SampleTable());
  using Traits = assist::AssistTraits<KlondikeGame>;
  for (const std::string key : {"Q", "X", "Z", "A", "B", "C", "D", "E", "F", "G"}) {
    SCOPED_TRACE(key);
    Traits::LightStep(game, key);
    EXPECT_EQ(LitLabels(t), key);
    Traits::ShowLabels(game);
    EXPECT_EQ(LitLabels(t), "");
  }
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(SampleTable())), "");
}

TEST_F(KlondikeAssist, EscAsksFirstNPlaysOnAndYGivesUp) {
  Show(SampleTable());
  Keys({kEsc});
  AtThisPoint([&] { EXPECT_TRUE(BoxSays("Give up this deal?")) << t.Text(11); });
  Keys({"N"});
  AtThisPoint([&] { ExpectAtRest(SampleTable()); });
  Keys({kEsc, kEsc});  // Esc in the box plays on too
  AtThisPoint([&] { ExpectAtRest(SampleTable()); });
  Keys({"X", "B"});  // still playing
  Keys({kEsc, "Y"});
  Run();  // ends on the Y
  EXPECT_EQ(game.table.pile(2).size(), 3);
  EXPECT_EQ(score, game.table.Score());
}

TEST_F(KlondikeAssist, QOnAUsedUpStockAsksOnlyWhileAMoveIsLeft) {
  Klondike used_up = SampleTable();
  used_up.stock.clear();
  Show(used_up);
  Keys({"Q"});
  AtThisPoint([&] { EXPECT_TRUE(BoxSays("Give up this deal?")) << t.Text(11); });
  Keys({"N"});
  AtThisPoint([&] { ExpectAtRest(used_up); });  // "Deck-Q" at rest again
  Keys({"Q", "\r"});  // Enter gives up
  Run();
  EXPECT_TRUE(game.table == used_up);

  // No legal move: the deal ends at once, as without assist.
  Klondike stuck = AllOnBasesBut({C(kHearts, 11), C(kHearts, 12), C(kHearts, 13)});
  stuck.discard = {C(kHearts, 11), C(kHearts, 13), C(kHearts, 12)};
  ASSERT_TRUE(LegalMoves(stuck).empty());
  Show(stuck);
  Play("Q");
  EXPECT_TRUE(game.table == stuck);
}

TEST_F(KlondikeAssist, WinnableDealsAreEachProvedWinnableBeforeTheyAreShown) {
  game.assist.options.winnable_deals = true;
  for (int deal = 0; deal < 4; ++deal) {
    SCOPED_TRACE(deal);
    sink->Clear();
    StartKlondike(game);
    EXPECT_EQ(CardsOnceEach(game.table), "");
    EXPECT_TRUE(Winnable(game.table));
    EXPECT_EQ(sink->notes().size(), 56u);  // one deal is shown, the shuffles before it silent
  }
}

}  // namespace
}  // namespace korvane::games::klondike
