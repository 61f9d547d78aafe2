// Storehouse with the assist keys: undo and redo back to the deal and forward again, the
// hint, finishing by itself, the question before a deal is given up, winnable deals; and with
// assist off, none of it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "games/storehouse/storehouse_assist.h"
#include "games/storehouse/storehouse_fixture.h"
#include "pc/clock.h"
#include "solver/search/search.h"
#include "solver/storehouse/storehouse_model.h"
#include "support/listed.h"

namespace korvane::games::storehouse {
namespace {

using Traits = assist::AssistTraits<StorehouseGame>;

// The assist keys as a terminal sends them.
const std::string kUndo = "\b", kRedo = "\x19", kHint = "?", kFinish = "\r";

// Where each label stands, by the key that names its place.
const std::vector<std::pair<std::string, std::pair<int, int>>> kLabelAt = {
    {"Z", {4, 20}},  {"S", {15, 1}}, {"Q", {25, 3}},  {"X", {25, 17}},
    {"A", {9, 38}},  {"B", {9, 49}}, {"C", {9, 60}},  {"D", {9, 71}},
};

// The keys whose labels are lit.
std::set<std::string> LitLabels(const testing::TestPc& t) {
  std::set<std::string> lit;
  for (const auto& [key, at] : kLabelAt)
    if (t.Attr(at.first, at.second) == 0x0F) lit.insert(key);
  return lit;
}

std::optional<Source> SourceNamed(const std::string& key) {
  if (key == "S") return StorehouseSource();
  if (key == "Q") return StockSource();
  if (key == "X") return DiscardSource();
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'D') return PileSource(key[0] - 'A' + 1);
  return std::nullopt;
}

// The rules' move of a source key and a destination key; nullopt when they name none.
std::optional<Move> MoveNamed(const std::string& from, const std::string& to) {
  const std::optional<Source> s = SourceNamed(from);
  if (!s) return std::nullopt;
  if (to == "Z") return Move::ToBases(*s);
  if (s->place == Place::kStock && to == "X") return Move::StockToDiscard();
  const std::optional<Source> pile = SourceNamed(to);
  if (pile && pile->place == Place::kPile) return Move::ToPile(*s, pile->pile);
  return std::nullopt;
}

// The keys a player types for a rules move.
std::vector<std::string> KeysOf(const Move& m) {
  const std::string from = m.from == Place::kStorehouse ? "S"
                           : m.from == Place::kStock    ? "Q"
                           : m.from == Place::kDiscard  ? "X"
                                                        : std::string(1, char('A' + m.from_pile - 1));
  switch (m.to) {
    case To::kBases: return {from, "Z"};
    case To::kPile: return {from, std::string(1, char('A' + m.to_pile - 1))};
    case To::kDiscard: return {"Q", "X"};
    case To::kRedeal: return {"Q"};
  }
  return {};
}

// Clubs on their base up to the jack, the other three suits complete.
Storehouse ClubsShortOfTheQueen() {
  Storehouse k;
  FillBase(k, kClubs, 10);
  for (cards::Suit s : {kDiamonds, kHearts, kSpades}) FillBase(k, s, 13);
  return k;
}

// No move at all: the seven of clubs over the six on pile A, and the clubs it could go onto
// under the ace on pile B.
Storehouse SevenOverTheSix() {
  Storehouse k = ClubsShortOfTheQueen();
  FillBase(k, kClubs, 4);
  Set(k.pile(1), {C(kClubs, 6), C(kClubs, 7)});
  Set(k.pile(2), {C(kClubs, 8), C(kClubs, 9), C(kClubs, 10), C(kClubs, 11), C(kClubs, 12),
                  C(kClubs, 13), C(kClubs, 1)});
  return k;
}

struct StorehouseAssist : StorehouseFixture {
  testing::TestPc render;  // where the fresh drawings are made

  void SetUp() override {
    StorehouseFixture::SetUp();
    game.assist.options.on = true;
  }
  std::string Fresh(const Storehouse& k) { return RenderedScreen(render, k); }
  std::string Seen() const { return VisiblePage(t.pc->video); }
  void QueueKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) t.console.QueueKey(key);
  }
  // Esc and the answer Y: the deal given up.
  void QueueGiveUp() { QueueKeys({kEsc, "Y"}); }
  // The keys, then the deal given up, so that the game hands back the table as they left it
  // (the next run goes on with the same history).
  void PlayThenGiveUp(const std::vector<std::string>& keys) {
    QueueKeys(keys);
    QueueGiveUp();
    Run();
    EXPECT_TRUE(t.console.script_done());
  }
  // The table, the score and the screen are those of `k`.
  void ExpectShown(const Storehouse& k) {
    EXPECT_TRUE(game.table == k);
    EXPECT_EQ(score, k.Score());
    EXPECT_EQ(Differences(Seen(), Fresh(k)), "");
  }
  // Whether some presented frame showed `text` on the boxes' text row, from now on.
  std::function<bool()> WatchBoxRow(const std::string& text) {
    auto seen = std::make_shared<bool>(false);
    t.console.on_present = [seen, text](const platform::Frame& frame) {
      std::string row;
      for (int c = 0; c < 80; ++c) row += char(frame.cells[(11 - 1) * 80 + c].ch);
      if (row.find(text) != std::string::npos) *seen = true;
    };
    return [seen] { return *seen; };
  }
};

// ---- assist off ---------------------------------------------------------------------------

using StorehouseAssistOff = StorehouseFixture;

TEST_F(StorehouseAssistOff, TheAssistKeysAreKeysWithoutMeaningAsBefore) {
  // Each script twice: with the assist keys, and with "H" (a key that names nothing) in their
  // place. Table, tones and screen must agree, and the moves must be the moves alone.
  const std::vector<std::string> moves = {"S", "Z", "Q", "X", "D", "Z"};
  const std::vector<std::vector<std::string>> scripts = {
      {kUndo, "S", "Z", kUndo, kRedo, "Q", "X", kHint, kFinish, "D", "Z", kUndo},
      {"S", kUndo, kRedo, kHint, kFinish, "Z", "Q", "X", "D", "Z"},  // while a source is chosen
  };
  Storehouse expected = SampleTable();
  ApplyMove(expected, Move::ToBases(StorehouseSource()));
  ApplyMove(expected, Move::StockToDiscard());
  ApplyMove(expected, Move::ToBases(PileSource(4)));
  for (const std::vector<std::string>& script : scripts) {
    std::vector<std::string> plain = script;
    for (std::string& key : plain)
      if (key == kUndo || key == kRedo || key == kHint || key == kFinish) key = "H";
    struct Played {
      Storehouse table;
      std::vector<int> tones;
      std::string screen;
    };
    auto play = [&](const std::vector<std::string>& keys) {
      Show(SampleTable());
      std::vector<std::string> all = keys;
      all.push_back(kEsc);
      Play(all);
      EXPECT_TRUE(t.console.script_done());
      return Played{game.table, sink->Pitches(), VisiblePage(t.pc->video)};
    };
    const Played with = play(script), without = play(plain);
    EXPECT_TRUE(with.table == expected);
    EXPECT_TRUE(without.table == expected);
    EXPECT_EQ(with.tones, without.tones);
    EXPECT_EQ(Differences(with.screen, without.screen), "");
    EXPECT_EQ(Differences(with.screen, RenderedScreen(expected)), "");
  }
}

TEST_F(StorehouseAssistOff, EscAndQWithNoRedealLeftEndTheDealAtOnce) {
  Storehouse done = SampleTable();
  done.stock.clear();
  done.redeals_left = 0;
  for (const Storehouse& k : {SampleTable(), done}) {
    Show(k);
    Play(k.stock.empty() ? "Q" : kEsc);  // nothing after it: the game must end there
    EXPECT_TRUE(t.console.script_done());
    EXPECT_EQ(sink->Pitches(), std::vector<int>{K});
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(k)), "");
  }
}

// ---- undo and redo ------------------------------------------------------------------------

TEST_F(StorehouseAssist, EachKindOfMoveIsUndoneAndRedoneWithItsScreenAndScore) {
  auto empty_storehouse = [](Storehouse& k) { k.storehouse.clear(); };
  struct Case {
    std::string name;
    std::function<void(Storehouse&)> setup;  // on the sample table
    std::vector<std::string> keys;
    Move move;
  } cases[] = {
      {"the storehouse's card to its base", nullptr, {"S", "Z"}, Move::ToBases(StorehouseSource())},
      {"the storehouse's card onto an empty pile", nullptr, {"S", "A"},
       Move::ToPile(StorehouseSource(), 1)},
      {"a pile's card to its base", nullptr, {"D", "Z"}, Move::ToBases(PileSource(4))},
      {"a pile's card onto another", [](Storehouse& k) { Set(k.pile(1), {C(kClubs, 5)}); },
       {"A", "D"}, Move::ToPile(PileSource(1), 4)},
      {"a pile's last card to its base, the pile left empty",
       [](Storehouse& k) { Set(k.pile(1), {C(kClubs, 6)}); }, {"A", "Z"},
       Move::ToBases(PileSource(1))},
      {"the stock's card to its base",
       [](Storehouse& k) { k.stock.push_back(C(kClubs, 6)); }, {"Q", "Z"},
       Move::ToBases(StockSource())},
      {"the stock's card onto a pile", nullptr, {"Q", "C"}, Move::ToPile(StockSource(), 3)},
      {"a stock turn", nullptr, {"Q", "X"}, Move::StockToDiscard()},
      {"a stock turn by Esc, after a refused base", nullptr, {"Q", "Z", kEsc},
       Move::StockToDiscard()},
      {"the last stock card, leaving Re-Shuffle",
       [](Storehouse& k) { Set(k.stock, {C(kClubs, 13)}); }, {"Q", "X"},
       Move::StockToDiscard()},
      {"the last stock card after the last redeal, leaving Done",
       [](Storehouse& k) {
         Set(k.stock, {C(kClubs, 13)});
         k.redeals_left = 0;
       },
       {"Q", "X"}, Move::StockToDiscard()},
      {"the discard pile's card to its base", nullptr, {"X", "Z"}, Move::ToBases(DiscardSource())},
      {"the discard pile's card onto any pile", empty_storehouse, {"X", "B"},
       Move::ToPile(DiscardSource(), 2)},
      {"the discard pile's last card, the pile left blank",
       [](Storehouse& k) {
         k.storehouse.clear();
         Set(k.discard, {C(kDiamonds, 11)});
       },
       {"X", "A"}, Move::ToPile(DiscardSource(), 1)},
      {"the storehouse's last card", [](Storehouse& k) { Set(k.storehouse, {C(kDiamonds, 3)}); },
       {"S", "Z"}, Move::ToBases(StorehouseSource())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Storehouse before = SampleTable();
    if (c.setup) c.setup(before);
    Storehouse after = before;
    ASSERT_TRUE(ApplyMove(after, c.move));
    game.assist.history = {};
    Show(before);
    PlayThenGiveUp(c.keys);
    ExpectShown(after);
    for (const auto& [key, expected] : {std::pair{kUndo, before}, std::pair{kRedo, after},
                                        std::pair{kUndo, before}}) {
      sink->Clear();
      PlayThenGiveUp({key});
      ExpectShown(expected);
      EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K}));  // the key's and the Esc's
    }
  }
}

TEST_F(StorehouseAssist, ARedealIsAStepOfItsOwnAndItsUndoPutsTheDiscardPileBack) {
  for (int redeals : {2, 1}) {
    for (bool empty_discard : {false, true}) {
      SCOPED_TRACE(std::to_string(redeals) + (empty_discard ? " empty discard" : ""));
      Storehouse before = SampleTable();
      before.stock.clear();
      before.redeals_left = int8_t(redeals);
      if (empty_discard) before.discard.clear();
      game.assist.history = {};
      Show(before);
      PlayThenGiveUp({"Q"});
      EXPECT_EQ(game.table.redeals_left, redeals - 1);
      EXPECT_EQ(game.table.stock.size(), before.discard.size());
      EXPECT_TRUE(game.table.discard.empty());
      EXPECT_EQ(Differences(Seen(), Fresh(game.table)), "");
      const Storehouse redealt = game.table;
      PlayThenGiveUp({kUndo});
      ExpectShown(before);
      EXPECT_EQ(ctx.cards_left, 0);
      PlayThenGiveUp({kUndo});  // nothing before the table shown
      ExpectShown(before);
      PlayThenGiveUp({kRedo});  // the same shuffle again, not a new one
      ExpectShown(redealt);
      EXPECT_EQ(ctx.cards_left, redealt.stock.size());
    }
  }
}

// Dealing only winnable deals, a redeal shuffles as the solver's model does (the deal was
// proved won through it); otherwise by the clock, so that another time of day deals otherwise.
TEST_F(StorehouseAssist, WithWinnableDealsARedealIsTheSolversRedeal) {
  for (bool winnable : {true, false}) {
    SCOPED_TRACE(winnable ? "winnable deals" : "any deal");
    game.assist.options.winnable_deals = winnable;
    t.pc->rng = platform::Generator();  // no fixed seed: the clock counts
    Storehouse before = SampleTable();  // its stock turned: five cards to shuffle
    for (const int16_t card : before.stock) before.discard.push_back(card);
    before.stock.clear();
    before.redeals_left = 2;
    game.table = before;
    t.clock.SetTimeOfDay(4321.5);
    solver::StorehouseModel::State model{before, t.pc->rng};
    ASSERT_TRUE(solver::StorehouseModel::Apply(
        model, solver::StorehouseModel::Move{0, Move::Redeal()}));
    ASSERT_TRUE(StorehouseRedeal(game));
    EXPECT_EQ(game.table == model.table, winnable);
  }
}

TEST_F(StorehouseAssist, UndoOrRedoWithNothingThereIsRefusedAndChangesNothing) {
  Show(SampleTable());
  Play({kUndo, kRedo, "S", "Z", kRedo, kEsc, "Y"});
  Storehouse expected = SampleTable();
  ApplyMove(expected, Move::ToBases(StorehouseSource()));
  EXPECT_TRUE(game.table == expected);
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R, K, R, K, K, M, K, R, K}));
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");
}

// The legal rules moves of a table, the redeal apart (its cards come from the clock).
std::vector<Move> PlainMoves(const Storehouse& k) {
  std::vector<Move> plain;
  for (const Move& m : LegalMoves(k))
    if (m.to != To::kRedeal) plain.push_back(m);
  return plain;
}

TEST_F(StorehouseAssist, UndoneToTheDealAndRedoneToTheEndTheTablesComeBackInOrder) {
  ctx.sound_on = 0;
  StartStorehouse(game);
  const Storehouse dealt = game.table;
  // Forty moves of a random game, with a redeal among them.
  std::mt19937 rng(5);
  std::vector<Storehouse> tables = {dealt};
  Storehouse k = dealt;
  platform::Generator replay = t.pc->rng;
  bool redealt = false;
  while (tables.size() < 41) {
    if (k.stock.empty() && CanRedeal(k) && !redealt) {
      replay.Randomize(t.clock.SecondsSinceMidnight());
      ASSERT_TRUE(Apply(k, Move::Redeal(), [&] { return replay.Rnd(); }));
      QueueKeys({"Q"});
      redealt = true;
    } else {
      const std::vector<Move> legal = PlainMoves(k);
      ASSERT_FALSE(legal.empty());
      const Move m = legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)];
      ASSERT_TRUE(ApplyMove(k, m));
      QueueKeys(KeysOf(m));
    }
    tables.push_back(k);
  }
  ASSERT_TRUE(redealt);
  PlayThenGiveUp({});
  ASSERT_TRUE(game.table == tables.back());
  for (std::size_t i = tables.size() - 1; i-- > 0;) {
    SCOPED_TRACE("undone to table " + std::to_string(i));
    PlayThenGiveUp({kUndo});
    ExpectShown(tables[i]);
  }
  for (std::size_t i = 1; i < tables.size(); ++i) {
    SCOPED_TRACE("redone to table " + std::to_string(i));
    PlayThenGiveUp({kRedo});
    ExpectShown(tables[i]);
  }
}

TEST_F(StorehouseAssist, RandomKeysUndosAndRedosFollowAHistoryKeptBesideTheGame) {
  ctx.sound_on = 0;
  std::mt19937 rng(23);
  int undos = 0, redos = 0, refused = 0, redeals = 0, dropped_ahead = 0;
  for (int game_no = 0; game_no < 60; ++game_no) {
    SCOPED_TRACE(game_no);
    game.assist.history = {};
    StartStorehouse(game);
    std::vector<Storehouse> history = {game.table};
    std::size_t at = 0;
    platform::Generator replay = t.pc->rng;
    for (int step = 0; step < 150 && !history[at].Won(); ++step) {
      const Storehouse& now = history[at];
      const int roll = std::uniform_int_distribution<int>(0, 9)(rng);
      if (roll < 2) {
        QueueKeys({kUndo});
        if (at == 0) {
          ++refused;
        } else {
          --at;
          ++undos;
        }
      } else if (roll < 3) {
        QueueKeys({kRedo});
        if (at + 1 == history.size()) {
          ++refused;
        } else {
          ++at;
          ++redos;
        }
      } else {
        Storehouse next = now;
        if (CanRedeal(now) && roll == 9) {
          replay.Randomize(t.clock.SecondsSinceMidnight());
          ASSERT_TRUE(Apply(next, Move::Redeal(), [&] { return replay.Rnd(); }));
          QueueKeys({"Q"});
          ++redeals;
        } else {
          const std::vector<Move> legal = PlainMoves(now);
          if (legal.empty()) continue;
          const Move m =
              legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)];
          ASSERT_TRUE(ApplyMove(next, m));
          QueueKeys(KeysOf(m));
        }
        if (at + 1 < history.size()) ++dropped_ahead;
        history.resize(at + 1);
        history.push_back(next);
        ++at;
      }
      SCOPED_TRACE(step);
      if (history[at].Won()) {  // the game ends by itself
        Run();
        ASSERT_TRUE(t.console.script_done());
        ASSERT_EQ(score, 52);
      } else {
        PlayThenGiveUp({});
        ASSERT_EQ(score, history[at].Score());
      }
      ASSERT_TRUE(game.table == history[at]);
      ASSERT_EQ(ctx.cards_left, history[at].stock.size());
      ASSERT_EQ(Differences(Seen(), Fresh(history[at])), "");
    }
  }
  EXPECT_GT(undos, 500);
  EXPECT_GT(redos, 100);
  EXPECT_GT(refused, 50);
  EXPECT_GT(redeals, 20);
  EXPECT_GT(dropped_ahead, 100);
}

// ---- the hint -----------------------------------------------------------------------------

// Whether the solver wins a table at its default limits, the game's generator beside it.
solver::Outcome Solved(const Storehouse& k, const platform::Generator& rng) {
  solver::Search<solver::StorehouseModel> search;
  return search.Run(solver::StorehouseModel::State{k, rng}).outcome;
}

TEST_F(StorehouseAssist, TheHintLightsTheFirstMoveOfAWinningLine) {
  struct Case {
    std::string name;
    Storehouse table;
  };
  std::vector<Case> cases;
  {
    // The king of clubs over the queen on pile A, the ace in the storehouse: the ace must
    // go onto an empty pile first, so that the king can go onto it.
    Storehouse k = ClubsShortOfTheQueen();
    Set(k.pile(1), {C(kClubs, 12), C(kClubs, 13)});
    Set(k.storehouse, {C(kClubs, 1)});
    cases.push_back({"the ace out of the storehouse first", k});
  }
  {
    // The king on top of the stock, the queen under it; the ace in the storehouse.
    Storehouse k = ClubsShortOfTheQueen();
    Set(k.stock, {C(kClubs, 12), C(kClubs, 13)});
    Set(k.storehouse, {C(kClubs, 1)});
    cases.push_back({"the stock's king out of the way", k});
  }
  {
    Storehouse k = ClubsShortOfTheQueen();
    Set(k.pile(3), {C(kClubs, 1), C(kClubs, 13), C(kClubs, 12)});
    cases.push_back({"a pile played down to its base", k});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.table.redeals_left = 0;
    ASSERT_EQ(CardsOnceEach(c.table), "");
    ASSERT_EQ(Solved(c.table, t.pc->rng), solver::Outcome::kWinnable);
    std::vector<std::set<std::string>> lit_at_tone;
    sink->on_tone = [&](const platform::RecordingSink::Note&) {
      lit_at_tone.push_back(LitLabels(t));
    };
    Show(c.table);
    // "H" ends the hint and is then refused as any key that names nothing.
    PlayThenGiveUp({kHint, "H"});
    sink->on_tone = nullptr;
    ExpectShown(c.table);  // the labels at rest again
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K, kLowAHz, K}));
    ASSERT_EQ(lit_at_tone.size(), 5u);
    EXPECT_TRUE(lit_at_tone[2].empty());  // gone by the next key
    const std::set<std::string> lit = lit_at_tone[1];
    ASSERT_EQ(lit.size(), 2u);
    // Typed one way round or the other, exactly one is a legal move, and it still wins.
    std::vector<Move> shown;
    for (const std::string& from : lit)
      for (const std::string& to : lit)
        if (from != to)
          if (const auto m = MoveNamed(from, to); m && testing::Listed(LegalMoves(c.table), *m))
            shown.push_back(*m);
    ASSERT_EQ(shown.size(), 1u);
    Storehouse next = c.table;
    ASSERT_TRUE(ApplyMove(next, shown[0]));
    EXPECT_EQ(Solved(next, t.pc->rng), solver::Outcome::kWinnable);
  }
}

TEST_F(StorehouseAssist, OnALostTableTheHintSaysSoInABoxThatAKeyCloses) {
  const Storehouse k = SevenOverTheSix();
  ASSERT_EQ(CardsOnceEach(k), "");
  Show(k);
  const auto box_shown = WatchBoxRow("This deal can no longer be won.");
  PlayThenGiveUp({kHint, "N"});  // any key closes it, and is used up
  EXPECT_TRUE(box_shown());
  ExpectShown(k);
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R, K}));
}

TEST(StorehouseAssistTraits, ALossIsSureOnlyWhenNoRedealCanChangeIt) {
  // Lost with the stock open: nothing takes the seven of clubs off the six.
  const Storehouse locked = SevenOverTheSix();
  // Won with the stock open: the cards of the stock in any order reach their base.
  Storehouse open = ClubsShortOfTheQueen();
  Set(open.stock, {C(kClubs, 12), C(kClubs, 1), C(kClubs, 13)});
  Storehouse open_used_up = open;
  open_used_up.stock.clear();
  Set(open_used_up.discard, {C(kClubs, 12), C(kClubs, 1), C(kClubs, 13)});
  struct Case {
    std::string name;
    Storehouse table;
    int redeals;
    bool sure;
  } cases[] = {
      {"lost with the stock open, redeals left", locked, 2, true},
      {"lost with the stock open, none left", locked, 0, true},
      {"cards in the stock and a redeal to come", open, 2, false},
      {"cards in the stock and the last redeal to come", open, 1, false},
      {"no redeal left", open, 0, true},
      {"a used-up stock with a redeal left", open_used_up, 1, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(CardsOnceEach(c.table), "");
    c.table.redeals_left = int8_t(c.redeals);
    EXPECT_EQ(Traits::SureLossOf(c.table), c.sure);
  }
}

// With winnable deals the redeals are the solver's own, so its "not winnable" holds.
TEST_F(StorehouseAssist, WithWinnableDealsEveryLossTheSolverFindsIsSure) {
  Storehouse open = ClubsShortOfTheQueen();  // won with the stock open, a redeal to come
  Set(open.stock, {C(kClubs, 12), C(kClubs, 1), C(kClubs, 13)});
  open.redeals_left = 2;
  game.table = open;
  EXPECT_FALSE(Traits::SureLoss(game));
  game.assist.options.winnable_deals = true;
  EXPECT_TRUE(Traits::SureLoss(game));
}

// ---- finishing by itself ------------------------------------------------------------------

TEST_F(StorehouseAssist, EnterPlaysEveryCardToTheBasesOnceNothingIsLeftToTurn) {
  // Clubs and diamonds both short of the queen, their cards crossed over two piles and the
  // storehouse, so that the order of the moves matters.
  Storehouse k = ClubsShortOfTheQueen();
  FillBase(k, kDiamonds, 10);
  Set(k.pile(1), {C(kClubs, 1), C(kDiamonds, 13), C(kClubs, 12)});
  Set(k.pile(2), {C(kDiamonds, 1), C(kClubs, 13)});
  Set(k.storehouse, {C(kDiamonds, 12)});
  k.redeals_left = 1;
  ASSERT_EQ(CardsOnceEach(k), "");
  Show(k);
  Play(std::vector<std::string>{kFinish});  // nothing after it: the game must end by itself, won
  EXPECT_TRUE(t.console.script_done());
  EXPECT_TRUE(game.table.Won());
  EXPECT_EQ(score, 52);
  // Enter's own key tone, then each of the six moves with the tones of its keys.
  std::vector<int> tones = {K};
  for (int i = 0; i < 6; ++i) tones.insert(tones.end(), {K, K, M});
  EXPECT_EQ(sink->Pitches(), tones);
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(game.table)), "");
}

TEST_F(StorehouseAssist, EnterIsRefusedWhileCardsAreLeftToTurnOrToDecide) {
  Storehouse in_stock = ClubsShortOfTheQueen();
  Set(in_stock.stock, {C(kClubs, 12)});
  Set(in_stock.storehouse, {C(kClubs, 1), C(kClubs, 13)});
  Storehouse on_discard = in_stock;
  on_discard.stock.clear();
  Set(on_discard.discard, {C(kClubs, 12)});
  Storehouse buried = ClubsShortOfTheQueen();  // the queen under the king: a move to decide
  Set(buried.pile(1), {C(kClubs, 1), C(kClubs, 12), C(kClubs, 13)});
  for (const Storehouse& k : {in_stock, on_discard, buried}) {
    ASSERT_EQ(CardsOnceEach(k), "");
    EXPECT_EQ(Traits::FinishKeys(k), "");
    Show(k);
    PlayThenGiveUp({kFinish});
    ExpectShown(k);
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, R, K}));
  }
}

// ---- giving up ----------------------------------------------------------------------------

TEST_F(StorehouseAssist, EscAsksBeforeTheDealIsGivenUpAndNPlaysOn) {
  for (const std::string& no : {std::string("N"), kEsc}) {
    SCOPED_TRACE(no);
    Show(SampleTable());
    const auto asked = WatchBoxRow("Give up this deal?");
    // The screen at each tone: the next key's comes after the box has closed.
    std::vector<std::string> screens;
    sink->on_tone = [&](const platform::RecordingSink::Note&) { screens.push_back(Seen()); };
    PlayThenGiveUp({kEsc, no, "S", "Z"});
    sink->on_tone = nullptr;
    EXPECT_TRUE(asked());
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, K, M, K}));  // Esc, S, S taken, Z, Esc
    ASSERT_EQ(screens.size(), 5u);
    EXPECT_EQ(Differences(screens[1], Fresh(SampleTable())), "");  // played on, box gone
    Storehouse moved = SampleTable();
    ApplyMove(moved, Move::ToBases(StorehouseSource()));
    ExpectShown(moved);
  }
}

TEST_F(StorehouseAssist, QOnTheUsedUpStockAsksWhileAMoveIsLeftAndEndsAtOnceWithNone) {
  Storehouse moves_left = SampleTable();
  moves_left.stock.clear();
  moves_left.redeals_left = 0;
  Show(moves_left);
  const auto asked = WatchBoxRow("Give up this deal?");
  QueueKeys({"Q", "N", "Q", "Y"});
  Run();
  EXPECT_TRUE(t.console.script_done());
  EXPECT_TRUE(asked());
  ExpectShown(moves_left);
  t.console.on_present = nullptr;

  // Nothing left to play: Q ends the deal with no question.
  const Storehouse stuck = SevenOverTheSix();
  ASSERT_TRUE(LegalMoves(stuck).empty());
  Show(stuck);
  Play("Q");
  EXPECT_TRUE(t.console.script_done());
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(stuck)), "");
}

// ---- winnable deals -----------------------------------------------------------------------

TEST_F(StorehouseAssist, WinnableDealsDealOnlyDealsTheSolverWins) {
  game.assist.options.winnable_deals = true;
  // A seed whose first deal, dealt without the setting, the solver does not win: with the
  // setting that deal must be dealt again.
  uint64_t seed = 0;
  for (uint64_t s = 1; s <= 50 && !seed; ++s) {
    testing::TestPc plain;
    plain.pc->rng = platform::Generator(s);
    int plain_score = 0;
    StorehouseGame g(*plain.ctx, plain_score);
    plain.ctx->sound_on = 0;
    StartStorehouse(g);
    solver::Search<solver::StorehouseModel> search;
    const auto result = search.Run(solver::StorehouseModel::State{g.table, plain.pc->rng});
    if (result.outcome != solver::Outcome::kWinnable) seed = s;
  }
  ASSERT_NE(seed, 0u) << "no lost first deal among 50 seeds";
  t.pc->rng = platform::Generator(seed);
  ctx.sound_on = 0;
  for (int deal = 0; deal < 3; ++deal) {
    SCOPED_TRACE(deal);
    StartStorehouse(game);
    EXPECT_EQ(CardsOnceEach(game.table), "");
    EXPECT_EQ(Solved(game.table, t.pc->rng), solver::Outcome::kWinnable);
  }
}

}  // namespace
}  // namespace korvane::games::storehouse
