#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "games/calculation/calculation_deal.h"
#include "games/calculation/calculation_fixture.h"
#include "games/calculation/calculation_rules.h"

namespace korvane::games::calculation {
namespace {

TEST(CalculationRules, EachFoundationCountsByItsNumberModulo13UpToTheKingThenNeedsNothing) {
  const std::vector<std::vector<int>> rows = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},  // W: A 2 3 4 5 6 7 8 9 10 J Q K
      {2, 4, 6, 8, 10, 12, 1, 3, 5, 7, 9, 11, 13},  // X: 2 4 6 8 10 Q A 3 5 7 9 J K
      {3, 6, 9, 12, 2, 5, 8, 11, 1, 4, 7, 10, 13},  // Y: 3 6 9 Q 2 5 8 J A 4 7 10 K
      {4, 8, 12, 3, 7, 11, 2, 6, 10, 1, 5, 9, 13},  // Z: 4 8 Q 3 7 J 2 6 10 A 5 9 K
  };
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    std::vector<int> row;
    for (int j = 1; j <= 13; ++j) row.push_back(NeededRank(k, j));
    EXPECT_EQ(row, rows[k - 1]);
    EXPECT_EQ(NeededRank(k, 14), 0);
    EXPECT_EQ(NeededRank(k, 15), 0);  // nothing past the end is read
    EXPECT_EQ(NeededRank(k, 0), 0);
  }
  EXPECT_EQ(NeededRank(0, 1), 0);
  EXPECT_EQ(NeededRank(5, 1), 0);
}

std::array<int16_t, 53> DeckOf(const std::vector<int>& bottom_first) {
  std::array<int16_t, 53> deck{};
  for (size_t i = 0; i < bottom_first.size(); ++i) deck[i + 1] = int16_t(bottom_first[i]);
  return deck;
}

TEST(CalculationRules, TheDealTakesTheFirstAceTwoThreeAndFourFromTheBottomFillingEachGapWithTheLastCard) {
  struct Case {
    std::string name;
    std::vector<int> deck;              // deck(1..52)
    std::array<int, 4> starting;        // foundation W..Z's card
    std::vector<int> deck_after;        // deck(1..52) afterwards
  };
  std::vector<int> ordered(52);
  for (int i = 0; i < 52; ++i) ordered[size_t(i)] = i + 1;
  // In code order the ace of clubs lies at the bottom; the king of spades (52) fills its
  // place, then the queen (51) the two's, the jack (50) the three's and the ten (49) the four's.
  std::vector<int> ordered_after = ordered;
  ordered_after[0] = 52, ordered_after[1] = 51, ordered_after[2] = 50, ordered_after[3] = 49;

  // The top card, a two, fills the ace's place and is then the first two found; a three lies
  // below the four of hearts so the three is found first, and the four after it.
  std::vector<int> mixed = {C(kHearts, 1), C(kClubs, 9), C(kHearts, 4), C(kSpades, 3)};
  for (int card = 1; card <= 52; ++card)
    if (card != C(kHearts, 1) && card != C(kClubs, 9) && card != C(kHearts, 4) &&
        card != C(kSpades, 3) && card != C(kDiamonds, 2) && card != C(kSpades, 13))
      mixed.push_back(card);
  mixed.push_back(C(kSpades, 13));
  mixed.push_back(C(kDiamonds, 2));  // the top card
  ASSERT_EQ(mixed.size(), 52u);
  // The ace (position 1) takes the two (52); the two, now at 1, takes the king (51); the three
  // (4) takes deck(50); the four (3) takes deck(49).
  std::vector<int> mixed_after = mixed;
  mixed_after[0] = C(kSpades, 13);
  mixed_after[3] = mixed[49];
  mixed_after[2] = mixed[48];

  const std::vector<Case> cases = {
      {"cards in code order", ordered, {1, 2, 3, 4}, ordered_after},
      {"a moved card is scanned again", mixed,
       {C(kHearts, 1), C(kDiamonds, 2), C(kSpades, 3), C(kHearts, 4)}, mixed_after},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalculationDeal deal = Deal(DeckOf(c.deck));
    for (int k = 1; k <= 4; ++k) {
      ASSERT_EQ(deal.table.foundation(k).size(), 1);
      EXPECT_EQ(deal.table.foundation(k).back(), c.starting[size_t(k - 1)]) << k;
    }
    for (int i = 1; i <= 48; ++i) EXPECT_EQ(deal.deck[size_t(i)], c.deck_after[size_t(i - 1)]) << i;
    ASSERT_EQ(deal.table.stock.size(), 48);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(deal.table.stock[i], deal.deck[size_t(i + 1)]) << i;
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(deal.table.pile(p).empty());
    EXPECT_EQ(deal.table.Score(), kStartingScore);
    EXPECT_EQ(CardsOnceEach(deal.table), "");
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(NextRank(deal.table, k), 2 * k);
  }
}

struct MoveCase {
  std::string name;
  std::function<void(Calculation&)> setup;  // on top of SampleTable()
  Move move;
  std::function<void(Calculation&)> expected;  // the change a fitting move makes; null: refused
};

std::vector<MoveCase> MoveCases() {
  return {
      {"the stock's queen onto Z, which counts by fours", nullptr, ToFoundation(kStock, 4),
       [](Calculation& c) {
         c.stock.pop_back();
         c.foundation(4).push_back(C(kSpades, 12));
       }},
      {"the stock's queen not onto W, which needs a six", nullptr, ToFoundation(kStock, 1),
       nullptr},
      {"suits do not count: pile A's six of hearts onto W's five of clubs", nullptr,
       ToFoundation(1, 1),
       [](Calculation& c) {
         c.pile(1).pop_back();
         c.foundation(1).push_back(C(kHearts, 6));
       }},
      {"the same six onto Y, which needs one as well", nullptr, ToFoundation(1, 3),
       [](Calculation& c) {
         c.pile(1).pop_back();
         c.foundation(3).push_back(C(kHearts, 6));
       }},
      {"pile B's eight onto X", nullptr, ToFoundation(2, 2),
       [](Calculation& c) {
         c.pile(2).pop_back();
         c.foundation(2).push_back(C(kHearts, 8));
       }},
      {"pile B's eight not onto Z, which needs a queen", nullptr, ToFoundation(2, 4), nullptr},
      {"an empty pile gives nothing", nullptr, ToFoundation(3, 1), nullptr},
      {"an empty stock gives nothing", [](Calculation& c) { c.stock.clear(); },
       ToFoundation(kStock, 4), nullptr},
      {"the stock onto the empty pile C", nullptr, ToPile(3),
       [](Calculation& c) {
         c.stock.pop_back();
         c.pile(3).push_back(C(kSpades, 12));
       }},
      {"the stock onto a pile that holds cards", nullptr, ToPile(1),
       [](Calculation& c) {
         c.stock.pop_back();
         c.pile(1).push_back(C(kSpades, 12));
       }},
      {"nothing from an empty stock onto a pile", [](Calculation& c) { c.stock.clear(); },
       ToPile(1), nullptr},
      {"no card from one discard pile to another", nullptr,
       Move{MoveKind::kToPile, 1, 3}, nullptr},
      {"a reversal brings the bottom card up", nullptr, Reverse(1),
       [](Calculation& c) {
         SetCards(c.pile(1), {C(kHearts, 6), C(kSpades, 7), C(kHearts, 13)});
       }},
      {"a reversal of an empty pile changes nothing but is taken", nullptr, Reverse(3),
       [](Calculation&) {}},
      {"foundation 5 is none", nullptr, ToFoundation(kStock, 5), nullptr},
      {"foundation 0 is none", nullptr, ToFoundation(kStock, 0), nullptr},
      {"pile 4 is none", nullptr, ToPile(4), nullptr},
      {"source 4 is none", nullptr, ToFoundation(4, 1), nullptr},
      {"pile 0 is no reversal", nullptr, Reverse(0), nullptr},
  };
}

TEST(CalculationRules, EveryMoveKindFitsOrIsRefusedAsTheRulesSay) {
  for (const MoveCase& c : MoveCases()) {
    SCOPED_TRACE(c.name);
    Calculation table = SampleTable();
    if (c.setup) c.setup(table);
    Calculation expected = table;
    if (c.expected) c.expected(expected);
    EXPECT_EQ(Apply(table, c.move), bool(c.expected));
    EXPECT_TRUE(table == expected);
    if (c.expected) {
      bool listed = false;
      for (const Move& m : LegalMoves(SampleTable())) listed = listed || m == c.move;
      // Reversals of a pile of fewer than two cards change nothing and are not listed.
      const bool short_reversal =
          c.move.kind == MoveKind::kReverse && SampleTable().pile(c.move.target).size() < 2;
      EXPECT_EQ(listed, !short_reversal);
    }
  }
}

TEST(CalculationRules, AReversalIsFreeAndRepeatable) {
  Calculation table = SampleTable();
  SetCards(table.pile(2), {C(kHearts, 2), C(kClubs, 10), C(kSpades, 5), C(kHearts, 9)});
  const Calculation before = table;
  ASSERT_TRUE(Apply(table, Reverse(2)));
  EXPECT_EQ(table.pile(2).back(), C(kHearts, 2));
  EXPECT_EQ(table.pile(2).front(), C(kHearts, 9));
  EXPECT_EQ(table.Score(), before.Score());
  ASSERT_TRUE(Apply(table, Reverse(2)));
  EXPECT_TRUE(table == before);
  EXPECT_EQ(table.Hash(), before.Hash());
  SetCards(table.pile(1), {C(kHearts, 5)});  // one card: a reversal shows no change
  const Calculation one = table;
  ASSERT_TRUE(Apply(table, Reverse(1)));
  EXPECT_TRUE(table == one);
}

TEST(CalculationRules, ACompleteFoundationRefusesEveryCard) {
  Calculation table = AlmostWon();
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(NextRank(table, k), 0) << k;
  EXPECT_EQ(NextRank(table, 4), 13);
  for (int card = 1; card <= 52; ++card) {
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(FitsOnFoundation(table, k, card)) << card;
    EXPECT_EQ(FitsOnFoundation(table, 4, card), cards::Rank(card) == 13) << card;
  }
  // Even a king in its place on the stock goes only to Z.
  ASSERT_EQ(table.stock.size(), 0);
  table.stock.push_back(C(kSpades, 13));
  for (int k = 1; k <= 3; ++k) {
    const Calculation before = table;
    EXPECT_FALSE(Apply(table, ToFoundation(kStock, k)));
    EXPECT_TRUE(table == before);
  }
}

TEST(CalculationRules, ScoreCountsTheFoundationsAndFiftyTwoWins) {
  Calculation table = AlmostWon();
  table.stock.push_back(C(kSpades, 13));
  EXPECT_EQ(table.Score(), 51);
  EXPECT_FALSE(table.Won());
  const auto moves = LegalMoves(table);
  // The king onto Z, or onto one of the three piles.
  ASSERT_EQ(moves.size(), 4);
  EXPECT_EQ(moves[0], ToFoundation(kStock, 4));
  ASSERT_TRUE(Apply(table, ToFoundation(kStock, 4)));
  EXPECT_EQ(table.Score(), 52);
  EXPECT_TRUE(table.Won());
  EXPECT_TRUE(LegalMoves(table).empty());
  EXPECT_EQ(SampleTable().Score(), 11);
}

}  // namespace
}  // namespace korvane::games::calculation
