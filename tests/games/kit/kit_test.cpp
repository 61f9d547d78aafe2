// The game kit's pieces where a fault would show in every game: whole-key tests, the closing-up
// rule of fanned piles, hit-map lookup and the mouse binding's lifetime.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/draw_card.h"
#include "games/kit/fanned_pile.h"
#include "games/kit/fixed_pile.h"
#include "games/kit/game_keys.h"
#include "games/kit/game_mouse.h"
#include "games/kit/hit_map.h"
#include "games/kit/play_game.h"
#include "games/kit/won_game.h"
#include "support/test_pc.h"

namespace korvane::games::kit {
namespace {

TEST(GameKeys, OnlyAWholeOneCharacterKeyIsALetterOrACtrlLetter) {
  struct Case {
    std::string key;
    int letter;  // LetterIndex(key, 'A', 7)
    int ctrl;    // CtrlLetterIndex(key, 7)
  };
  const std::vector<Case> cases = {
      {"A", 1, 0},
      {"G", 7, 0},
      {"H", 0, 0},
      {"@", 0, 0},
      {"\x01", 0, 1},
      {"\x07", 0, 7},
      {"\x08", 0, 0},  // Backspace, Ctrl+H
      {std::string("\0G", 2), 0, 0},     // Home
      {std::string("\0A", 2), 0, 0},     // F7
      {std::string("\0\x01", 2), 0, 0},  // Alt+Esc
      {"", 0, 0},
      {"AB", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.key));
    EXPECT_EQ(LetterIndex(c.key, 'A', 7), c.letter);
    EXPECT_EQ(CtrlLetterIndex(c.key, 7), c.ctrl);
  }
  EXPECT_EQ(CtrlLetterIndex("\x04", 3), 0);  // a game of three piles has no Ctrl+D
  EXPECT_EQ(LetterKey('W', 3), "Y");
}

void OverfillAPile() {
  FixedPile<2> full{1, 2};
  full.push_back(3);
}

TEST(FixedPile, KeepsItsCardsInOrderAndComparesOnlyThemAndNeverGrowsPastItsRoom) {
  FixedPile<6> a{5, 9, 17};
  a.reverse();
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{17, 9, 5}));
  FixedPile<6> b{17, 9, 5, 40};
  EXPECT_FALSE(a == b);
  b.pop_back();
  EXPECT_TRUE(a == b);  // what lay past the top does not count
  b.truncate(1);
  EXPECT_EQ(b.back(), 17);
  EXPECT_DEATH(OverfillAPile(), "");
}

// A Castle-like pile: first card at row 9, the top card's index row at row 25 at most.
constexpr FanLayout kLong{2, 9, 25};

TEST(FannedPile, RowsOneApartUntilTheRoomIsUsedThenTheOldestCardsAreCovered) {
  EXPECT_EQ(FanRoom(kLong), 17);
  struct Case {
    int count, index, row;
  };
  const std::vector<Case> cases = {
      {1, 0, 9}, {17, 0, 9}, {17, 16, 25},   // the longest pile drawn one row apart
      {18, 0, 0}, {18, 1, 9}, {18, 17, 25},  // one card more: the bottom card is covered
      {48, 30, 0}, {48, 31, 9}, {48, 47, 25},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FanRow(kLong, c.count, c.index), c.row) << c.count << " cards, card " << c.index;
}

struct FannedPileDrawing : ::testing::Test {
  testing::TestPc t;
  cards::CardContext& ctx = *t.ctx;
  std::vector<int8_t> cards;

  void SetUp() override {
    for (int i = 0; i < 30; ++i) cards.push_back(int8_t(2 + i));  // clubs and diamonds, no gaps
  }
  std::span<const int8_t> First(int n) const { return {cards.data(), std::size_t(n)}; }
  // The rank text drawn at a card's index cell.
  std::string IndexAt(int row) const { return t.Text(row, kLong.column, kLong.column); }
};

TEST_F(FannedPileDrawing, ALongPileShowsItsTopCardAndTheIndexRowsUnderIt) {
  for (int n = 1; n <= 30; ++n) DrawFan(ctx, kLong, First(n), n - 1);  // one card at a time
  // The top card (30th) on row 25, the 16 cards under it on rows 9..24, all by their index.
  for (int i = 13; i < 30; ++i) {
    const int row = 9 + i - 13;
    EXPECT_EQ(t.Char(row, kLong.column), cards::RankText(cards[i])[0]) << "row " << row;
  }
  // Removing cards one by one: the pile reopens, and once short of the room it is drawn as a
  // plain fan with the boxes below the new top blanked.
  for (int n = 29; n >= 10; --n) DrawFanAfterRemoval(ctx, kLong, First(n));
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(t.Char(9 + i, kLong.column), cards::RankText(cards[i])[0]) << "card " << i;
  // The tenth card's box, rows 18..24, then nothing.
  for (int row = 19; row <= 23; ++row) EXPECT_EQ(t.Char(row, kLong.column), 0xB3) << row;
  EXPECT_EQ(t.Char(24, kLong.column), 0xC0);
  EXPECT_EQ(t.Text(25, kLong.column, kLong.column + 9), std::string(10, ' '));
}

TEST(HitMap, TheFirstRegionHoldingTheCellWinsAndColumnsGiveLetters) {
  const std::array<HitRegion, 3> map = {
      HitRegion{17, 17, 21, 32, "\x1b"},
      HitRegion{1, 25, 45, 79, "", 61, 0},  // 45..54 "A", 55..65 "B", 66..76 "C", 77..79 "D"
      HitRegion{2, 9, 2, 49, "", 87, 0},    // overlapped by the columns above from 45 on
  };
  EXPECT_EQ(RegionAt(map, 17, 21), &map[0]);
  EXPECT_EQ(RegionAt(map, 17, 33), nullptr);
  EXPECT_EQ(RegionAt(map, 5, 46), &map[1]);
  EXPECT_EQ(RegionAt(map, 5, 44), &map[2]);
  EXPECT_EQ(RegionKey(map[1], 45), "A");
  EXPECT_EQ(RegionKey(map[1], 55), "B");
  EXPECT_EQ(RegionKey(map[1], 77), "D");
  EXPECT_EQ(RegionKey(map[2], 11), "X");
  EXPECT_EQ(RegionKey(map[2], 44), "[");
  EXPECT_EQ(RegionKey(map[0], 25), "\x1b");
}

TEST(HitMap, AClickOnHelpShowsThatGamesHelpAtOnceAndOnlyThere) {
  const HitRegion help{25, 25, 2, 13, "", 0, 0, HitAction::kHelp};
  const HitRegion quit{24, 24, 2, 15, "\x1b"};
  struct Case {
    const HitRegion* region;
    bool is_help;
  };
  for (const Case& c : {Case{&help, true}, Case{&quit, false}, Case{nullptr, false}}) {
    testing::TestPc t;
    std::vector<int> shown;
    t.ctx->show_help = [&shown](int game) { shown.push_back(game); };
    MapClick click;
    click.region = c.region;
    EXPECT_EQ(ShowHelpIfClicked(*t.ctx, click, 4), c.is_help);
    EXPECT_EQ(shown, c.is_help ? std::vector<int>{4} : std::vector<int>{});
  }
  // With no help screen set the click on Help is still taken up, and gives no key.
  testing::TestPc t;
  MapClick click;
  click.region = &help;
  EXPECT_TRUE(ShowHelpIfClicked(*t.ctx, click, 4));
}

TEST(GameMouseBinding, TheHandlerServesForOneGameOnly) {
  testing::TestPc t;
  int calls = 0;
  {
    GameMouseBinding binding(*t.ctx, 2, [&calls](std::string&) { ++calls; });
    std::string key;
    ASSERT_TRUE(t.ctx->game_mouse[2]);
    t.ctx->game_mouse[2](key);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t.ctx->game_mouse[2]);
}

// A game that records what the whole-game frame did, in order.
struct RecordingGame {
  RecordingGame(cards::CardContext& ctx_in, int& score_in) : ctx(ctx_in), score(score_in) {}
  cards::CardContext& ctx;
  int& score;
  std::vector<std::string> steps;
  struct {
    assist::AssistOptions options;
  } assist;
  static inline std::vector<std::string> last_steps;
  static inline assist::AssistOptions last_options;
};

// Each step presses the game's bound mouse handler once, so the steps show whether it is bound
// and to this game.
void PressMouse(RecordingGame& g, const std::string& step) {
  std::string key;
  if (g.ctx.game_mouse[3]) g.ctx.game_mouse[3](key);
  g.steps.push_back(step + (key.empty() ? " unbound" : " " + key));
}

TEST(PlayGame, BindsTheMouseForTheWholeGameThenStartsAndRunsIt) {
  testing::TestPc t;
  int score = 0;
  const auto mouse = [](RecordingGame& g, std::string& key) {
    key = "clicked";
    g.score += 1;
  };
  const auto start = [](RecordingGame& g) { PressMouse(g, "start"); };
  const auto run = [](RecordingGame& g) {
    PressMouse(g, "run");
    RecordingGame::last_steps = g.steps;
    RecordingGame::last_options = g.assist.options;
  };
  PlayGame<RecordingGame>(*t.ctx, score, assist::AssistOptions{true, true}, 3, mouse, start, run);
  EXPECT_EQ(RecordingGame::last_options, (assist::AssistOptions{true, true}));
  EXPECT_EQ(RecordingGame::last_steps,
            (std::vector<std::string>{"start clicked", "run clicked"}));
  EXPECT_EQ(score, 2);  // the handler held the caller's score through the game
  EXPECT_FALSE(t.ctx->game_mouse[3]);  // unbound once the game is over
}

TEST(ScoreIfWon, AWonTableScoresTheWholeDeckAndAnOpenOneLeavesTheScore) {
  struct Table {
    bool won;
    bool Won() const { return won; }
  };
  struct Case {
    bool won;
    int score_after;
  };
  for (const Case& c : {Case{true, 52}, Case{false, 17}}) {
    int score = 17;
    EXPECT_EQ(ScoreIfWon(Table{c.won}, score), c.won);
    EXPECT_EQ(score, c.score_after) << "won " << c.won;
  }
}

}  // namespace
}  // namespace korvane::games::kit
