// Storehouse's rules model: the deal, every kind of move accepted and refused, the bases'
// order, the redeal and its limit, and the end of a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "games/storehouse/storehouse_deal.h"
#include "games/storehouse/storehouse_fixture.h"

namespace korvane::games::storehouse {
namespace {

// With suits in blocks of thirteen codes and the ace first in each, the twos are codes 2, 15, 28
// and 41.
bool IsTwo(int card) { return cards::Rank(card) == 2; }

TEST(StorehouseRules, DealTakesTheTwosOutAndDealsStorehousePilesAndStockFromTheTop) {
  std::mt19937 rng(3);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const cards::Deck shuffled = RandomDeck(rng);
    // The 48 cards that are not twos, in their shuffled order, bottom first.
    std::vector<int> rest;
    for (int i = 1; i <= 52; ++i)
      if (!IsTwo(shuffled[i])) rest.push_back(shuffled[i]);
    ASSERT_EQ(rest.size(), 48u);

    const StorehouseDeal deal = Deal(shuffled);
    const Storehouse& k = deal.table;
    EXPECT_EQ(std::vector<int>(deal.deck.begin() + 1, deal.deck.begin() + 49), rest);
    for (int s = 1; s <= 4; ++s)
      EXPECT_EQ(Cards(k.base(s)), std::vector<int>{13 * (s - 1) + 2}) << s;
    // The storehouse gets the 13 top cards, the last dealt (the 13th from the top) on top.
    std::vector<int> storehouse(rest.rbegin(), rest.rbegin() + 13);
    EXPECT_EQ(Cards(k.storehouse), storehouse);
    for (int p = 1; p <= 4; ++p)
      EXPECT_EQ(Cards(k.pile(p)), std::vector<int>{rest[std::size_t(48 - 13 - p)]}) << p;
    EXPECT_EQ(Cards(k.stock), std::vector<int>(rest.begin(), rest.begin() + 31));
    EXPECT_TRUE(k.discard.empty());
    EXPECT_EQ(k.redeals_left, 2);
    EXPECT_EQ(k.Score(), 4);
    EXPECT_FALSE(k.Won());
    EXPECT_EQ(CardsOnceEach(k), "");
  }
}

TEST(StorehouseRules, TwosAtTheTopOrTheBottomOfTheDeckAreTakenOutToo) {
  cards::Deck deck{};
  // The twos at deck[52], deck[51], deck[1] and deck[26]; the others in order around them.
  std::vector<int> others;
  for (int c = 1; c <= 52; ++c)
    if (!IsTwo(c)) others.push_back(c);
  deck[52] = 2, deck[51] = 15, deck[1] = 28, deck[26] = 41;
  std::size_t next = 0;
  for (int i = 1; i <= 52; ++i)
    if (deck[i] == 0) deck[i] = int16_t(others[next++]);
  const StorehouseDeal deal = Deal(deck);
  EXPECT_EQ(deal.table.storehouse.back(), deck[50 - 12]);  // deck[50] is the first dealt
  EXPECT_EQ(deal.table.pile(1).back(), deck[50 - 13]);
  EXPECT_EQ(deal.table.stock.front(), deck[2]);
  EXPECT_EQ(CardsOnceEach(deal.table), "");
  for (int p = 1; p <= 4; ++p) EXPECT_FALSE(IsTwo(deal.table.pile(p).back()));
}

// One row of the move table. The setup may be null, which leaves the sample table as it is. The
// expected change does two jobs: it builds the table to compare with, and its presence says that
// the move must be accepted.
struct MoveCase {
  std::string name;
  std::function<void(Storehouse&)> setup;  // on top of SampleTable()
  Move move;
  std::function<void(Storehouse&)> expected;  // the change a fitting move makes; null: refused
};

// Each row starts from its own fresh sample table, so rows can be added or reordered freely. An
// expected change must describe the whole effect of the move, both the card leaving its source and
// the card arriving, since the tables are compared in full.
std::vector<MoveCase> MoveCases() {
  const Source storehouse = StorehouseSource(), stock = StockSource(), discard = DiscardSource();
  // Shared by the rows for the later stage of the game, where stock and discard cards are no
  // longer held to building down in suit.
  auto empty_storehouse = [](Storehouse& k) { k.storehouse.clear(); };
  return {
      // The bases.
      {"the storehouse's three of diamonds onto its two", nullptr, Move::ToBases(storehouse),
       [](Storehouse& k) {
         k.storehouse.pop_back();
         // FillBase rebuilds the base from its two, so the number is the new height: 2 means the
         // two and the three.
         FillBase(k, kDiamonds, 2);
       }},
      {"the ace of hearts onto its king", nullptr, Move::ToBases(discard),
       [](Storehouse& k) {
         k.discard.pop_back();
         // A height of 13 adds the ace after the king, the one place where an ace fits on a base.
         FillBase(k, kHearts, 13);
       }},
      {"the six of clubs from a pile onto the five", nullptr, Move::ToBases(PileSource(4)),
       [](Storehouse& k) {
         k.pile(4).pop_back();
         FillBase(k, kClubs, 5);
       }},
      {"the king of clubs from the stock not onto the five", nullptr, Move::ToBases(stock),
       nullptr},
      {"the five of spades not onto the two", nullptr, Move::ToBases(PileSource(2)), nullptr},
      {"an ace not onto its base before the king", nullptr, Move::ToBases(PileSource(3)),
       nullptr},
      {"the stock's top card straight onto its base",
       [](Storehouse& k) { k.stock.push_back(C(kSpades, 3)); }, Move::ToBases(stock),
       [](Storehouse& k) {
         // The setup laid the three of spades over the king of clubs, so this pop brings back the
         // sample stock.
         k.stock.pop_back();
         FillBase(k, kSpades, 2);
       }},
      // The piles: down in suit, a king on the ace.
      {"the stock's king of clubs onto the ace of clubs", nullptr, Move::ToPile(stock, 3),
       [](Storehouse& k) {
         k.stock.pop_back();
         k.pile(3).push_back(C(kClubs, 13));
       }},
      {"the four of spades onto the five of spades",
       [](Storehouse& k) { k.discard.push_back(C(kSpades, 4)); }, Move::ToPile(discard, 2),
       [](Storehouse& k) {
         k.discard.pop_back();
         k.pile(2).push_back(C(kSpades, 4));
       }},
      {"the four of clubs not onto the five of spades",
       [](Storehouse& k) { k.discard.push_back(C(kClubs, 4)); }, Move::ToPile(discard, 2),
       nullptr},
      {"the six of spades not onto the five of spades",
       [](Storehouse& k) { k.discard.push_back(C(kSpades, 6)); }, Move::ToPile(discard, 2),
       nullptr},
      {"the king of hearts not onto the ace of clubs",
       [](Storehouse& k) { k.discard.push_back(C(kHearts, 13)); }, Move::ToPile(discard, 3),
       nullptr},
      {"a pile's card onto another pile",
       [](Storehouse& k) { Set(k.pile(1), {C(kClubs, 5)}); }, Move::ToPile(PileSource(1), 4),
       [](Storehouse& k) {
         // The setup gave this pile a single card, so moving it leaves the pile empty.
         k.pile(1).clear();
         k.pile(4).push_back(C(kClubs, 5));
       }},
      {"a pile is no destination for its own card", nullptr, Move::ToPile(PileSource(2), 2),
       nullptr},
      // An empty pile takes the storehouse's card while it has cards, and nothing else.
      {"the storehouse's card onto an empty pile", nullptr, Move::ToPile(storehouse, 1),
       [](Storehouse& k) {
         k.storehouse.pop_back();
         k.pile(1).push_back(C(kDiamonds, 3));
       }},
      {"the storehouse's card onto a pile it does not build on", nullptr,
       Move::ToPile(storehouse, 2), nullptr},
      {"a stock card not onto an empty pile", nullptr, Move::ToPile(stock, 1), nullptr},
      {"a discard card not onto an empty pile", nullptr, Move::ToPile(discard, 1), nullptr},
      {"a pile's card not onto an empty pile", nullptr, Move::ToPile(PileSource(4), 1), nullptr},
      // Once the storehouse is empty, stock and discard cards go onto any pile.
      {"an empty storehouse: a discard card onto an empty pile", empty_storehouse,
       Move::ToPile(discard, 1),
       [](Storehouse& k) {
         k.discard.pop_back();
         k.pile(1).push_back(C(kHearts, 1));
       }},
      {"an empty storehouse: a discard card onto any top card", empty_storehouse,
       Move::ToPile(discard, 2),
       [](Storehouse& k) {
         k.discard.pop_back();
         // The pile shows the five of spades, so neither suit nor rank matches. The move fits only
         // because the storehouse is empty.
         k.pile(2).push_back(C(kHearts, 1));
       }},
      {"an empty storehouse: a stock card onto any top card", empty_storehouse,
       Move::ToPile(stock, 4),
       [](Storehouse& k) {
         k.stock.pop_back();
         k.pile(4).push_back(C(kClubs, 13));
       }},
      {"an empty storehouse: a pile's card still builds down", empty_storehouse,
       Move::ToPile(PileSource(3), 2), nullptr},
      {"an empty storehouse: a pile's card still not onto an empty pile", empty_storehouse,
       Move::ToPile(PileSource(4), 1), nullptr},
      {"an empty storehouse is no source", empty_storehouse, Move::ToBases(storehouse), nullptr},
      // The stock and the discard pile.
      {"the stock's top card onto the discard pile", nullptr, Move::StockToDiscard(),
       [](Storehouse& k) {
         k.stock.pop_back();
         k.discard.push_back(C(kClubs, 13));
       }},
      {"an empty stock turns nothing", [](Storehouse& k) { k.stock.clear(); },
       Move::StockToDiscard(), nullptr},
      {"only the stock goes to the discard pile", nullptr,
       Move{Place::kStorehouse, 0, To::kDiscard, 0}, nullptr},
      {"an empty discard pile is no source", [](Storehouse& k) { k.discard.clear(); },
       Move::ToBases(discard), nullptr},
      {"an empty pile is no source", nullptr, Move::ToBases(PileSource(1)), nullptr},
      {"a pile number out of range is no source", nullptr, Move{Place::kPile, 5, To::kBases, 0},
       nullptr},
      {"a pile number out of range is no destination", nullptr,
       Move{Place::kStock, 0, To::kPile, 0}, nullptr},
      {"a redeal while the stock has cards", nullptr, Move::Redeal(), nullptr},
  };
}

TEST(StorehouseRules, EveryMoveKindFitsOrIsRefusedAsTheRulesSay) {
  for (const MoveCase& c : MoveCases()) {
    SCOPED_TRACE(c.name);
    Storehouse k = SampleTable();
    if (c.setup) c.setup(k);
    Storehouse expected = k;
    if (c.expected) c.expected(expected);
    const int score_before = k.Score();
    const bool fitted = ApplyMove(k, c.move);
    EXPECT_EQ(fitted, bool(c.expected));
    EXPECT_TRUE(k == expected);
    // One card home for a move to the bases that fitted; nothing else scores.
    EXPECT_EQ(k.Score(), score_before + (fitted && c.move.to == To::kBases ? 1 : 0));
  }
}

// A base of n cards shows rank n + 1 up to the king, so the next rank is n + 2. The ace breaks
// that pattern as the thirteenth card, which is why heights 12 and 13 are checked apart from the
// loop.
TEST(StorehouseRules, BasesGoUpFromTheTwoToTheKingAndEndWithTheAce) {
  Storehouse k;
  FillBase(k, kHearts, 1);
  EXPECT_TRUE(FitsOnBase(k, C(kHearts, 3)));
  EXPECT_FALSE(FitsOnBase(k, C(kHearts, 4)));
  EXPECT_FALSE(FitsOnBase(k, C(kHearts, 1)));
  EXPECT_FALSE(FitsOnBase(k, C(kDiamonds, 3)));  // the diamonds' base is empty here
  // The loop ends at 11 cards, where the queen is on top and 11 + 2 gives the king.
  for (int count = 1; count <= 11; ++count) {
    FillBase(k, kHearts, count);
    EXPECT_TRUE(FitsOnBase(k, C(kHearts, count + 2))) << count;
    EXPECT_FALSE(FitsOnBase(k, C(kHearts, 1))) << count;
  }
  FillBase(k, kHearts, 12);  // up to the king: only the ace is next
  EXPECT_TRUE(FitsOnBase(k, C(kHearts, 1)));
  for (int rank = 2; rank <= 13; ++rank) EXPECT_FALSE(FitsOnBase(k, C(kHearts, rank))) << rank;
  FillBase(k, kHearts, 13);  // complete
  for (int rank = 1; rank <= 13; ++rank) EXPECT_FALSE(FitsOnBase(k, C(kHearts, rank))) << rank;
}

// BuildsDown looks at two card codes and nothing else, so twos can be tried here although a deal
// puts them straight on the bases. The order wraps one way only: a king goes on an ace, but an ace
// does not go on a king.
TEST(StorehouseRules, PilesBuildDownInSuitWithTheKingOnTheAce) {
  struct Case {
    int top, card;
    bool fits;
  } cases[] = {
      {C(kSpades, 5), C(kSpades, 4), true},    {C(kSpades, 5), C(kClubs, 4), false},
      {C(kSpades, 5), C(kSpades, 6), false},   {C(kSpades, 5), C(kSpades, 3), false},
      {C(kClubs, 1), C(kClubs, 13), true},     {C(kClubs, 1), C(kDiamonds, 13), false},
      {C(kHearts, 13), C(kHearts, 12), true},  {C(kHearts, 13), C(kHearts, 1), false},
      {C(kDiamonds, 3), C(kDiamonds, 2), true}, {C(kDiamonds, 4), C(kDiamonds, 3), true},
      {C(kClubs, 2), C(kClubs, 1), true},      {C(kSpades, 12), C(kSpades, 13), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildsDown(c.top, c.card), c.fits) << c.top << " onto " << c.card;
}

// The draw-down shuffle of the discard pile, written out here from the rule: for c = n down
// to 1, p = floor(r x c) + 1 of the cards still in the list, in their order; it becomes the
// stock's card c (bottom first).
std::vector<int> DrawnDown(std::vector<int> list, const std::vector<double>& draws) {
  std::vector<int> stock(list.size());
  std::size_t next = 0;
  for (int c = int(list.size()); c >= 1; --c) {
    // The cast drops the fraction, so a draw from 0 up to but not including 1 gives a position
    // from 1 to c. A draw of exactly 1 would point past the end of the list.
    const int p = int(draws[next++] * c) + 1;
    stock[std::size_t(c - 1)] = list[std::size_t(p - 1)];
    // Closing the gap keeps the other cards in order and leaves c - 1 of them, which is just what
    // the next round counts on.
    list.erase(list.begin() + (p - 1));
  }
  return stock;
}

// One table is taken through both redeals in turn, so each step relies on the stock, discard pile
// and count left by the one before.
TEST(StorehouseRules, ARedealShufflesTheDiscardPileIntoTheStockTwiceAGame) {
  Storehouse k = SampleTable();
  EXPECT_FALSE(CanRedeal(k));  // the stock still has cards
  k.stock.clear();
  Set(k.discard, {C(kSpades, 4), C(kClubs, 13), C(kDiamonds, 11), C(kHearts, 1), C(kSpades, 10)});
  // Traced by hand, the positions are 1, 4, 2, 1 and 1: for c = 4, 0.99999 x 4 is 3.99996, which
  // gives 3 + 1. The stock from the bottom up becomes the ace of hearts, king of clubs, jack of
  // diamonds, ten of spades and four of spades.
  const std::vector<double> draws = {0.0, 0.99999, 0.5, 0.3, 0.7};
  std::size_t next = 0;
  // The counter is captured by reference, so it shows afterwards how many draws the redeal made.
  const cards::UniformDraw draw = [&] { return draws[next++]; };
  // This has to be worked out before the redeal, which empties the discard pile.
  const std::vector<int> expected = DrawnDown(Cards(k.discard), draws);
  ASSERT_TRUE(CanRedeal(k));
  const Moves offered = LegalMoves(k);
  EXPECT_NE(std::find(offered.begin(), offered.end(), Move::Redeal()), offered.end());
  ASSERT_TRUE(Apply(k, Move::Redeal(), draw));
  EXPECT_EQ(next, 5u);  // one draw per card
  EXPECT_EQ(Cards(k.stock), expected);
  EXPECT_TRUE(k.discard.empty());
  EXPECT_EQ(k.redeals_left, 1);

  // Without a draw there is no shuffle to make: refused, nothing changes.
  k.stock.clear();
  const Storehouse before = k;
  // The stock is empty and one redeal is left, so the missing draw is the only reason to refuse.
  // The same redeal is accepted just below with a draw.
  EXPECT_FALSE(Apply(k, Move::Redeal(), nullptr));
  EXPECT_TRUE(k == before);

  // An empty discard pile: the redeal is used up all the same and the stock stays empty.
  ASSERT_TRUE(Apply(k, Move::Redeal(), draw));
  EXPECT_TRUE(k.stock.empty());
  EXPECT_EQ(k.redeals_left, 0);
  // No cards means no draws, so the counter still stands at five.
  EXPECT_EQ(next, 5u);
  EXPECT_FALSE(CanRedeal(k));
  // A card goes back on the discard pile so that there is something to shuffle. The refusal that
  // follows then comes from the used-up redeals alone.
  Set(k.discard, {C(kSpades, 4)});
  const Storehouse last = k;
  EXPECT_FALSE(Apply(k, Move::Redeal(), draw));
  EXPECT_TRUE(k == last);
  const Moves legal = LegalMoves(k);
  EXPECT_EQ(std::find(legal.begin(), legal.end(), Move::Redeal()), legal.end());
}

// The ace of spades is the last card out, so a single move takes the score from 3 x 13 + 12 = 51
// to 52 and wins the game.
TEST(StorehouseRules, TheGameIsWonWithAllFourBasesComplete) {
  Storehouse k;
  for (cards::Suit s : {kClubs, kDiamonds, kHearts}) FillBase(k, s, 13);
  FillBase(k, kSpades, 12);
  Set(k.pile(2), {C(kSpades, 1)});
  EXPECT_FALSE(k.Won());
  EXPECT_EQ(k.Score(), 51);
  ASSERT_TRUE(ApplyMove(k, Move::ToBases(PileSource(2))));
  EXPECT_TRUE(k.Won());
  EXPECT_EQ(k.Score(), 52);
  // A won table offers no move at all, a redeal included, although its stock is empty.
  EXPECT_TRUE(LegalMoves(k).empty());
}

}  // namespace
}  // namespace korvane::games::storehouse
