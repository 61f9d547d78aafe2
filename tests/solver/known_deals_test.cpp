// Hand-made tables with answers worked out by hand, per game: already won, won by one move,
// lost (the proof in the case's comment), and one that needs a reversal (or, in Klondike, the
// stock's turns; in Storehouse, a redeal). A lost twin of the reversal case, with the reversal
// used up, shows that the reversal is what wins it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cards/card.h"
#include "solver/calculation/calculation_model.h"
#include "solver/castle/castle_model.h"
#include "solver/klondike/klondike_model.h"
#include "solver/nestor/nestor_model.h"
#include "solver/search/search.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse/storehouse_model.h"

namespace korvane::solver {
namespace {

using cards::kClubs;
using cards::kDiamonds;
using cards::kHearts;
using cards::kSpades;

int C(cards::Suit suit, int rank) { return cards::CardCode(suit, rank); }

template <typename State>
struct Case {
  std::string name;
  State table;
  Outcome outcome;
  int moves = -1;  // the winning line's length when it is known; -1: any
};

template <typename Model>
void ExpectAnswers(const std::vector<Case<typename Model::State>>& cases) {
  Search<Model> search(SearchLimits{100000});
  for (const auto& c : cases) {
    const auto result = search.Run(c.table);
    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    if (c.moves >= 0) {
      EXPECT_EQ(int(result.line.size()), c.moves) << c.name;
    }
    typename Model::State table = c.table;
    for (const auto& move : result.line) EXPECT_TRUE(Model::Apply(table, move)) << c.name;
    if (c.outcome == Outcome::kWinnable) {
      EXPECT_TRUE(Model::Won(table)) << c.name;
    }
  }
}

// --- Klondike -------------------------------------------------------------------------------

using games::klondike::Klondike;

Klondike KlondikeBases(int spades_to) {
  Klondike k;
  for (cards::Suit suit : {kClubs, kDiamonds, kHearts, kSpades})
    for (int r = 1; r <= (suit == kSpades ? spades_to : 13); ++r) k.base(suit + 1).push_back(C(suit, r));
  return k;
}

void KlondikePile(Klondike& k, int p, std::vector<int> down, std::vector<int> up) {
  for (int c : down) k.pile(p).cards.push_back(c);
  for (int c : up) k.pile(p).cards.push_back(c);
  k.pile(p).face_up = int8_t(up.size());
}

TEST(KnownDeals, Klondike) {
  Klondike one = KlondikeBases(12);
  KlondikePile(one, 3, {}, {C(kSpades, 13)});
  // The spade ace lies face down under the two. The two can leave only for its base (which
  // needs the ace) or onto a red three (all on the bases); so the ace is never freed.
  Klondike lost = KlondikeBases(0);
  KlondikePile(lost, 1, {C(kSpades, 1)}, {C(kSpades, 2)});
  std::vector<int> spades;
  for (int r = 3; r <= 12; ++r) spades.push_back(C(kSpades, r));
  KlondikePile(lost, 2, spades, {C(kSpades, 13)});
  // Only the spades are left, all in the stock, turned two, three, ace, four, ..., king. The
  // two fits nowhere when turned (no ace on its base, both red threes on theirs), so it lies
  // on the discard pile when the three comes, and under the three once it is turned; the
  // three fits nowhere either, and once the ace is on its base and the three on top, the
  // three waits for the two under it. Every order of turns leaves one over the other.
  Klondike stock_order = KlondikeBases(0);
  for (int r : {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 1, 3, 2}) stock_order.stock.push_back(C(kSpades, r));
  // The queen comes off the stock first, then the king.
  Klondike stock = KlondikeBases(11);
  stock.stock = {C(kSpades, 13), C(kSpades, 12)};
  ExpectAnswers<KlondikeModel>({
      {"won", KlondikeBases(13), Outcome::kWinnable, 0},
      {"one move", one, Outcome::kWinnable, 1},
      {"lost", lost, Outcome::kNotWinnable},
      {"lost by the stock's order", stock_order, Outcome::kNotWinnable},
      {"the stock's turns", stock, Outcome::kWinnable, 2},
  });
  // Both losses are seen at once, without a move searched; the wins are not taken for losses.
  EXPECT_TRUE(KlondikeModel::Hopeless(lost));
  EXPECT_TRUE(KlondikeModel::Hopeless(stock_order));
  EXPECT_FALSE(KlondikeModel::Hopeless(stock));
  EXPECT_FALSE(KlondikeModel::Hopeless(one));
}

// --- Castle ---------------------------------------------------------------------------------

using games::castle::Castle;

Castle CastleBases(int to) {
  Castle c;
  for (cards::Suit suit : {kClubs, kDiamonds, kHearts, kSpades})
    for (int r = 1; r <= to; ++r) c.base(suit + 1).push_back(C(suit, r));
  return c;
}

// Every base up to the nine. The tops are four kings and three jacks: a king fits nowhere
// (no pile is empty, no card is a rank above it), a jack needs a queen on top or a ten on its
// base, and no ten is on top. Only pile A's reversal, when it is left, brings its ten up; from
// there the spades go home, two piles empty, and every other pile can be taken apart.
Castle CastleNeedingReversal(bool reversal_left) {
  Castle c = CastleBases(9);
  c.pile(1) = {C(kSpades, 10), C(kSpades, 13)};
  c.pile(2) = {C(kHearts, 10), C(kHearts, 12), C(kHearts, 13)};
  c.pile(3) = {C(kDiamonds, 10), C(kDiamonds, 12), C(kDiamonds, 13)};
  c.pile(4) = {C(kClubs, 10), C(kClubs, 12), C(kClubs, 13)};
  c.pile(5) = {C(kSpades, 12), C(kSpades, 11)};
  c.pile(6) = {C(kHearts, 11)};
  c.pile(7) = {C(kDiamonds, 11), C(kClubs, 11)};
  c.reversed = {!reversal_left, true, true, true, true, true, true};
  return c;
}

TEST(KnownDeals, Castle) {
  Castle one = CastleBases(13);
  one.base(kSpades + 1).pop_back();
  one.reserve = {C(kSpades, 13)};
  ExpectAnswers<CastleModel>({
      {"won", CastleBases(13), Outcome::kWinnable, 0},
      {"one move", one, Outcome::kWinnable, 1},
      {"lost: no move at all", CastleNeedingReversal(false), Outcome::kNotWinnable, -1},
      {"needs the reversal", CastleNeedingReversal(true), Outcome::kWinnable},
  });
}

// --- Calculation ----------------------------------------------------------------------------

using games::calculation::Calculation;

// Foundation k holds its first `count[k - 1]` cards, each of suit k - 1 (so no card twice).
Calculation Foundations(std::array<int, 4> count) {
  Calculation t;
  for (int k = 1; k <= 4; ++k)
    for (int j = 1; j <= count[k - 1]; ++j)
      t.foundation(k).push_back(C(cards::Suit(k - 1), games::calculation::NeededRank(k, j)));
  return t;
}

TEST(KnownDeals, Calculation) {
  Calculation one = Foundations({12, 13, 13, 13});
  one.stock = {C(kClubs, 13)};
  // Foundation W needs the queen and then the king, X (by twos) the jack and then the king.
  // Only a pile's top card plays, and a reversal only brings its bottom card up: both are
  // kings, and neither foundation takes a king before the card lying between them.
  Calculation lost = Foundations({11, 11, 13, 13});
  lost.pile(1) = {C(kClubs, 13), C(kClubs, 12), C(kDiamonds, 11), C(kDiamonds, 13)};
  // The king lies on the queen that W needs first: only the reversal brings the queen up.
  Calculation reversal = Foundations({11, 13, 13, 13});
  reversal.pile(2) = {C(kClubs, 12), C(kClubs, 13)};
  ExpectAnswers<CalculationModel>({
      {"won", Foundations({13, 13, 13, 13}), Outcome::kWinnable, 0},
      {"one move", one, Outcome::kWinnable, 1},
      {"lost", lost, Outcome::kNotWinnable},
      {"needs a reversal", reversal, Outcome::kWinnable, 2},
  });
}

// The deals whose wins lie three departures from the move order: won at the command line's
// budget, each line playing out on the rules to the last king.
TEST(KnownDeals, CalculationWinsFarFromTheOrder) {
  Search<CalculationModel> search(SearchLimits{1000000});
  for (uint64_t seed : {2250, 2709, 3448, 8778}) {
    const auto result = search.Run(SeededCalculation(seed));
    EXPECT_EQ(result.outcome, Outcome::kWinnable) << "seed " << seed;
    Calculation table = SeededCalculation(seed);
    for (const auto& move : result.line) ASSERT_TRUE(CalculationModel::Apply(table, move)) << seed;
    EXPECT_TRUE(table.Won()) << "seed " << seed;
  }
}

// Seed 3448 is won by a line that keeps the piles as they lie but for turns that lay the
// stock's card over the card its foundation takes next: the second order itself, found in its
// first pass in 67 nodes (one table for each move it chooses), where the first order alone
// needs 621,771.
TEST(KnownDeals, CalculationWinThatKeepsThePilesAsTheyLieIsFoundSoon) {
  Search<CalculationModel> search(SearchLimits{1000000});
  const auto result = search.Run(SeededCalculation(3448));
  ASSERT_EQ(result.outcome, Outcome::kWinnable);
  EXPECT_LE(result.nodes, 67u);
  Calculation table = SeededCalculation(3448);
  for (const auto& move : result.line) ASSERT_TRUE(CalculationModel::Apply(table, move));
  EXPECT_TRUE(table.Won());
}

// --- Nestor ---------------------------------------------------------------------------------

using games::nestor::Nestor;

// Column A holds a five under a nine, B a nine under a five: the tops do not pair. Reversing A
// (B's reversal is used up) brings its five up to pair with B's; the nines pair after.
Nestor NestorNeedingReversal(bool reversal_left) {
  Nestor n;
  n.column(1) = {C(kSpades, 5), C(kSpades, 9)};
  n.column(2) = {C(kHearts, 9), C(kHearts, 5)};
  n.reversed = {!reversal_left, true, true, true, true, true, true};
  return n;
}

TEST(KnownDeals, Nestor) {
  Nestor one;
  one.column(1) = {C(kSpades, 5)};
  one.reserve(2) = {C(kHearts, 5)};
  // The two fives lie in one column, and only a column's top card is on offer: they can never
  // be on offer together, whatever reversal.
  Nestor lost;
  lost.column(3) = {C(kSpades, 5), C(kHearts, 5)};
  ExpectAnswers<NestorModel>({
      {"won", Nestor{}, Outcome::kWinnable, 0},
      {"one move", one, Outcome::kWinnable, 1},
      {"lost", lost, Outcome::kNotWinnable},
      // With A's reversal used up too, the tops (a nine, a five) never change: no move.
      {"lost without the reversal", NestorNeedingReversal(false), Outcome::kNotWinnable},
      {"needs a reversal", NestorNeedingReversal(true), Outcome::kWinnable, 3},
  });
}

// --- Storehouse -----------------------------------------------------------------------------

using games::storehouse::Storehouse;

// Each base from its two up to `to` (14 stands for the ace after the king).
Storehouse StorehouseBases(int spades_to) {
  Storehouse s;
  for (cards::Suit suit : {kClubs, kDiamonds, kHearts, kSpades}) {
    const int to = suit == kSpades ? spades_to : 14;
    for (int r = 2; r <= to; ++r) s.base(suit + 1).push_back(C(suit, r == 14 ? 1 : r));
  }
  return s;
}

// Clubs and diamonds wait for their kings, hearts and spades for the jack and on. The
// storehouse holds (bottom first) Kd Kc Kh Jh Ks, the piles Ah, Ac, Ad, Qh, the stock (turned
// first to last) Qs, As, Js.
//
// Lost with no redeal left. Every card but the stock's is shut in until Ks leaves: Ks needs Qs
// on its base, or As on top of a pile, or an empty pile; each pile's card needs a card of its
// suit from under Ks (Ah, Qh: Jh and Kh; Ac: Kc; Ad: Kd), and builds onto nothing that is on
// top of a pile (an ace onto its two, which stays on its base; Qh onto Kh, under Ks), so no
// pile empties; and while the storehouse holds cards, a stock or discard card goes only to its
// base or onto the top card it builds down on. Qs turns first: its base wants Js and Ks is
// not on a pile, so it goes to the discard pile; As (its base wants Ks) covers it; Js goes to
// its base or the discard pile. Then the stock is used up, As on the discard pile fits nowhere,
// and Qs stays under it: no move is left.
//
// With one redeal the discard pile comes back as the stock: in either order Qs reaches its
// base (As, turned first, waits on the discard pile), Ks follows, and with it everything: Jh,
// Qh (emptying a pile), Kh, Ah, Kc, Ac, Kd, Ad, and As last.
Storehouse StorehouseNeedingRedeal(int redeals_left) {
  Storehouse s;
  auto base_to = [&](cards::Suit suit, int to) {
    for (int r = 2; r <= to; ++r) s.base(suit + 1).push_back(C(suit, r));
  };
  base_to(kClubs, 12);
  base_to(kDiamonds, 12);
  base_to(kHearts, 10);
  base_to(kSpades, 10);
  s.storehouse = {C(kDiamonds, 13), C(kClubs, 13), C(kHearts, 13), C(kHearts, 11),
                  C(kSpades, 13)};
  s.pile(1) = {C(kHearts, 1)};
  s.pile(2) = {C(kClubs, 1)};
  s.pile(3) = {C(kDiamonds, 1)};
  s.pile(4) = {C(kHearts, 12)};
  s.stock = {C(kSpades, 11), C(kSpades, 1), C(kSpades, 12)};
  s.redeals_left = int8_t(redeals_left);
  return s;
}

TEST(KnownDeals, Storehouse) {
  Storehouse one = StorehouseBases(13);
  one.pile(2) = {C(kSpades, 1)};
  // The spade ace lies on the king its base needs first. The ace builds only on a two (on its
  // base), and an empty pile takes only the storehouse's card, or a stock or discard card once
  // the storehouse is empty: a pile's card never. No move at all.
  Storehouse lost = StorehouseBases(12);
  lost.pile(1) = {C(kSpades, 13), C(kSpades, 1)};
  // The stock's king, turned, waits on the discard pile for the queen under it in the stock.
  Storehouse stock = StorehouseBases(11);
  stock.stock = {C(kSpades, 12), C(kSpades, 13)};
  stock.storehouse = {C(kSpades, 1)};
  auto state = [](const Storehouse& t) { return StorehouseModel::State{t, platform::Generator(1)}; };
  ExpectAnswers<StorehouseModel>({
      {"won", state(StorehouseBases(14)), Outcome::kWinnable, 0},
      {"one move", state(one), Outcome::kWinnable, 1},
      {"lost", state(lost), Outcome::kNotWinnable},
      {"the stock's turns", state(stock), Outcome::kWinnable},
      {"needs a redeal", state(StorehouseNeedingRedeal(1)), Outcome::kWinnable},
      {"lost without the redeal", state(StorehouseNeedingRedeal(0)), Outcome::kNotWinnable},
  });
  // The win goes through the redeal, whichever order the shuffle gives Qs and As.
  for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    Search<StorehouseModel> search(SearchLimits{100000});
    const auto result = search.Run({StorehouseNeedingRedeal(1), platform::Generator(seed)});
    ASSERT_EQ(result.outcome, Outcome::kWinnable) << "seed " << seed;
    int redeals = 0;
    for (const auto& move : result.line) redeals += move.play.to == games::storehouse::To::kRedeal;
    EXPECT_EQ(redeals, 1) << "seed " << seed;
  }
}

}  // namespace
}  // namespace korvane::solver
