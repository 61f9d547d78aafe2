// The redeal's shuffle in the play loop: the generator reseeded from the clock and then the
// draw-down shuffle of the discard pile. A clock that stands still still gives fresh numbers;
// a fixed seed replays the redeals of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/storehouse/storehouse_fixture.h"
#include "pc/clock.h"

namespace korvane::games::storehouse {
namespace {

// A used-up stock with 31 cards on the discard pile: every card that is not a two, the
// storehouse's and the piles'.
Storehouse RedealTable() {
  Storehouse k;
  for (cards::Suit s : {kClubs, kDiamonds, kHearts, kSpades}) FillBase(k, s, 1);
  for (int card = 1; card <= 52 && k.discard.size() < 31; ++card)
    if (cards::Rank(card) != 2) k.discard.push_back(card);
  k.redeals_left = 2;
  return k;
}

// The stock after a redeal of RedealTable(), made twice on one PC as two games would.
std::vector<std::vector<int>> TwoRedeals(testing::TestPc& t) {
  cards::CardContext& ctx = *t.ctx;
  ctx.sound_on = 0;
  std::vector<std::vector<int>> stocks;
  for (int i = 0; i < 2; ++i) {
    int score = 0;
    StorehouseGame game(ctx, score);
    game.table = RedealTable();
    ShowStorehouseTable(game);
    t.console.QueueKey("Q");
    t.console.QueueKey(kEsc);
    RunStorehouse(game);
    EXPECT_TRUE(t.console.script_done());
    EXPECT_EQ(game.table.redeals_left, 1);
    EXPECT_TRUE(game.table.discard.empty());
    stocks.push_back(Cards(game.table.stock));
  }
  return stocks;
}

TEST(StorehouseRedeal, EveryRedealDrawsFreshNumbersWithTheClockStandingStill) {
  testing::TestPc t;
  t.pc->rng = platform::Generator();  // seeded from the time of day, not from a fixed seed
  t.clock.SetTimeOfDay(37000.25);
  const std::vector<std::vector<int>> stocks = TwoRedeals(t);
  EXPECT_EQ(t.clock.SecondsSinceMidnight(), 37000.25);  // both reseeds saw the same time
  EXPECT_NE(stocks[0], stocks[1]);
  std::vector<int> sorted = stocks[1];
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Cards(RedealTable().discard));
}

TEST(StorehouseRedeal, AFixedSeedReplaysTheRedealsOfARunWhateverTheClock) {
  testing::TestPc a({.seed = 42}), b({.seed = 42});
  b.clock.SetTimeOfDay(100.0);
  const std::vector<std::vector<int>> stocks = TwoRedeals(a);
  EXPECT_EQ(stocks, TwoRedeals(b));
  EXPECT_NE(stocks[0], stocks[1]);

  // The first is the draw-down shuffle of the discard pile with the numbers of the run's
  // second reseed (the first is the generator's own at start).
  platform::Generator replay(42);
  replay.Randomize(0.0);
  const Storehouse table = RedealTable();
  const std::vector<int16_t> discard(table.discard.begin(), table.discard.end());
  const std::vector<int16_t> drawn = cards::DrawDown(discard, [&] { return replay.Rnd(); });
  EXPECT_EQ(stocks[0], std::vector<int>(drawn.begin(), drawn.end()));
}

}  // namespace
}  // namespace korvane::games::storehouse
