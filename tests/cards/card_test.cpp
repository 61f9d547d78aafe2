#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "cards/card.h"
#include "cards/deck.h"
#include "dos/dos_files.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

using namespace cards;

TEST(CardTerms, SuitRankColourSymbolAndRankText) {
  struct Case {
    int code;
    int suit, rank;
    bool red;
    char symbol;
    const char* rank_text;
  } cases[] = {
      {1, kClubs, 1, false, '\x05', "A"},     {10, kClubs, 10, false, '\x05', "10"},
      {13, kClubs, 13, false, '\x05', "K"},   {14, kDiamonds, 1, true, '\x04', "A"},
      {24, kDiamonds, 11, true, '\x04', "J"}, {26, kDiamonds, 13, true, '\x04', "K"},
      {27, kHearts, 1, true, '\x03', "A"},    {33, kHearts, 7, true, '\x03', "7"},
      {38, kHearts, 12, true, '\x03', "Q"},   {40, kSpades, 1, false, '\x06', "A"},
      {41, kSpades, 2, false, '\x06', "2"},   {52, kSpades, 13, false, '\x06', "K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(SuitIndex(c.code), c.suit);
    EXPECT_EQ(Rank(c.code), c.rank);
    EXPECT_EQ(IsRed(c.code), c.red);
    EXPECT_EQ(SuitSymbol(c.code), c.symbol);
    EXPECT_EQ(RankText(c.code), c.rank_text);
  }
  // Colour is by suit class: clubs and spades (indices 0 and 3) agree, so no parity trick works.
  EXPECT_FALSE(DifferentColours(CardCode(kClubs, 5), CardCode(kSpades, 9)));
  EXPECT_FALSE(DifferentColours(CardCode(kDiamonds, 5), CardCode(kHearts, 9)));
  EXPECT_TRUE(DifferentColours(CardCode(kSpades, 5), CardCode(kHearts, 9)));
}

TEST(DeckShuffle, DrawPlaceStaysWithinOneToCAtBothEndsOfR) {
  const double just_below_one = std::nextafter(1.0, 0.0);
  for (int c = 1; c <= 52; ++c) {
    EXPECT_EQ(DrawPlace(0.0, c), 1) << c;
    EXPECT_EQ(DrawPlace(just_below_one, c), c) << c;
  }
  EXPECT_EQ(DrawPlace(0.5, 3), 2);
  EXPECT_EQ(DrawPlace(0.34, 3), 2);
  EXPECT_EQ(DrawPlace(0.33, 3), 1);
}

TEST(DeckShuffle, DrawDownTakesTheDrawnPlaceAndClosesUpTheList) {
  auto draws = [](std::vector<double> r) {
    return [r, i = std::size_t(0)]() mutable { return r[i++]; };
  };
  // c = 3: p = 2 takes 20; c = 2: p = 1 takes 10; c = 1 takes 30.
  EXPECT_EQ(DrawDown({10, 20, 30}, draws({0.5, 0.0, 0.0})), (std::vector<int16_t>{30, 10, 20}));

  std::vector<int16_t> ordered(52);
  std::iota(ordered.begin(), ordered.end(), 1);
  // Always the first place: the first card drawn (1) ends on top, at the end of the result.
  std::vector<int16_t> reversed(ordered.rbegin(), ordered.rend());
  EXPECT_EQ(DrawDown(ordered, [] { return 0.0; }), reversed);
  // Always the last place: every card stays where it was.
  EXPECT_EQ(DrawDown(ordered, [] { return std::nextafter(1.0, 0.0); }), ordered);
}

TEST(DeckShuffle, GivesAPermutationAndFiftyTwoCardsLeftWhateverCameBefore) {
  testing::TestPc t;
  CardContext& ctx = *t.ctx;
  std::vector<std::vector<int16_t>> orders;
  for (int prior_left : {0, 7, 52}) {
    ctx.deck.fill(13);  // a used-up deck full of one card
    ctx.cards_left = prior_left;
    ShuffleDeck(ctx);
    EXPECT_EQ(ctx.cards_left, 52);
    std::vector<int16_t> deck(ctx.deck.begin() + 1, ctx.deck.end());
    orders.push_back(deck);
    std::sort(deck.begin(), deck.end());
    std::vector<int16_t> expected(52);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(deck, expected);
  }
  EXPECT_NE(orders[0], orders[1]);  // each shuffle reseeds anew
  EXPECT_NE(orders[1], orders[2]);
}

// A context on a generator that is seeded from the clock, as in a run without KORVANE_SEED.
struct ClockSeeded {
  platform::ScriptedConsole console;
  platform::VirtualClock clock;
  platform::Pc pc{console, clock, platform::Generator(), platform::GameDirectory()};
  app::Context ctx{pc};

  std::vector<int16_t> Shuffle(double time_of_day) {
    clock.SetTimeOfDay(time_of_day);
    ShuffleDeck(ctx);
    return std::vector<int16_t>(ctx.deck.begin() + 1, ctx.deck.end());
  }
};

TEST(DeckShuffle, SeedsFromTheTimeOfDayAndReproducesWithAFixedSeed) {
  ClockSeeded a, b, c;
  const std::vector<int16_t> first = a.Shuffle(1000.25);
  EXPECT_EQ(b.Shuffle(1000.25), first);
  EXPECT_NE(c.Shuffle(1000.25 + 1.0 / 64), first);

  // A fixed seed ignores the clock: two runs see the same deals in the same order.
  testing::TestPcOptions seven;
  seven.seed = 7;
  testing::TestPc x(seven), y(seven);
  y.clock.SetTimeOfDay(5.0);
  for (int game = 0; game < 3; ++game) {
    ShuffleDeck(*x.ctx);
    ShuffleDeck(*y.ctx);
    EXPECT_EQ(x.ctx->deck, y.ctx->deck) << game;
  }
}

}  // namespace
}  // namespace korvane
