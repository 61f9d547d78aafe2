#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "games/nestor/nestor_deal.h"
#include "games/nestor/nestor_fixture.h"
#include "games/nestor/nestor_rules.h"

namespace korvane::games::nestor {
namespace {

// A deck whose top cards, the first dealt, are `top_first`; the others lie below them from the
// highest code down.
cards::Deck DeckFromTop(const std::vector<int>& top_first) {
  std::vector<int> order = top_first;
  for (int card = 52; card >= 1; --card)
    if (std::find(top_first.begin(), top_first.end(), card) == top_first.end())
      order.push_back(card);
  cards::Deck deck{};
  for (int i = 0; i < 52; ++i) deck[52 - i] = int16_t(order[i]);
  return deck;
}

// Shuffles that hand out the given decks in turn, and a "re-shuffle" that puts the top card at
// the bottom, so the next card comes up: each conflict of a deal can be planned.
struct PlannedShuffles {
  std::vector<cards::Deck> decks;
  int shuffles = 0;
  int reshuffles = 0;

  DealShuffles Hooks() {
    DealShuffles hooks;
    hooks.shuffle_deck = [this](cards::Deck& deck) {
      // A deal that restarts again and again would never end: stop it.
      if (shuffles == 3) throw std::runtime_error("a third shuffle: the deal restarted twice");
      deck = decks[std::min<std::size_t>(shuffles, decks.size() - 1)];
      ++shuffles;
    };
    hooks.reshuffle_undealt = [this](cards::Deck& deck, int cards_left) {
      std::rotate(deck.begin() + 1, deck.begin() + cards_left, deck.begin() + cards_left + 1);
      ++reshuffles;
    };
    return hooks;
  }
};

// 52 at the top down to 1 at the bottom: neighbours never share a rank, so no conflict.
cards::Deck PlainDeck() { return DeckFromTop({}); }

TEST(NestorRules, DealGivesSevenColumnsOfSevenFromTheTopAndTheLastThreeAsTheReserve) {
  PlannedShuffles planned{{PlainDeck()}};
  const NestorDeal deal = Deal(planned.Hooks());
  EXPECT_EQ(planned.shuffles, 1);
  EXPECT_EQ(planned.reshuffles, 0);
  EXPECT_EQ(deal.conflicts, 0);
  ASSERT_EQ(deal.steps.size(), 49u);
  int next = 52;  // column by column, each from its bottom up
  for (int c = 1; c <= kColumns; ++c) {
    SCOPED_TRACE(c);
    std::vector<int> expected;
    for (int i = 1; i <= kColumnRoom; ++i) {
      const DealStep& step = deal.steps[std::size_t((c - 1) * 7 + i - 1)];
      EXPECT_EQ(step.column, c);
      EXPECT_EQ(step.position, i);
      EXPECT_EQ(step.card, next);
      expected.push_back(next--);
    }
    EXPECT_EQ(Cards(deal.table.column(c)), expected);
  }
  // deck(1), deck(2), deck(3) become X, Y and Z.
  EXPECT_EQ(Cards(deal.table.reserve(1)), std::vector<int>{1});
  EXPECT_EQ(Cards(deal.table.reserve(2)), std::vector<int>{2});
  EXPECT_EQ(Cards(deal.table.reserve(3)), std::vector<int>{3});
  EXPECT_EQ(deal.cards_left, 3);
  EXPECT_EQ(deal.table.Score(), 0);
  EXPECT_FALSE(deal.table.Won());
  for (bool used : deal.table.reversed) EXPECT_FALSE(used);
}

// Column A: the two of clubs, then the two of diamonds and of hearts each conflict and go to the
// bottom, the three of clubs is dealt; then the other three threes conflict with it.
const std::vector<int> kFiveConflicts = {C(kClubs, 2),   C(kDiamonds, 2), C(kHearts, 2),
                                         C(kClubs, 3),   C(kDiamonds, 3), C(kHearts, 3),
                                         C(kSpades, 3)};

TEST(NestorRules, TheFifthConflictRestartsTheDealFromANewShuffleAndTheCountGoesOn) {
  PlannedShuffles planned{{DeckFromTop(kFiveConflicts), PlainDeck()}};
  const NestorDeal deal = Deal(planned.Hooks());
  EXPECT_EQ(planned.shuffles, 2);
  EXPECT_EQ(planned.reshuffles, 4);  // conflicts 1..4; the fifth restarts instead
  EXPECT_EQ(deal.conflicts, 5);
  ASSERT_EQ(deal.steps.size(), 3u + 49u);
  EXPECT_EQ(deal.steps[0].card, C(kClubs, 2));
  EXPECT_EQ(deal.steps[1].card, C(kClubs, 3));
  EXPECT_EQ(deal.steps[1].position, 2);
  EXPECT_TRUE(deal.steps[2].restarted());
  EXPECT_EQ(deal.steps[2].column, 1);
  EXPECT_EQ(deal.steps[2].position, 3);
  // Then the new shuffle is dealt whole, as if nothing had come before.
  PlannedShuffles plain{{PlainDeck()}};
  const NestorDeal fresh = Deal(plain.Hooks());
  EXPECT_TRUE(deal.table == fresh.table);
  EXPECT_EQ(deal.deck, fresh.deck);
  for (std::size_t i = 0; i < fresh.steps.size(); ++i) {
    EXPECT_EQ(deal.steps[3 + i].card, fresh.steps[i].card) << i;
    EXPECT_FALSE(deal.steps[3 + i].restarted());
  }
}

TEST(NestorRules, ConflictsAfterTheFifthOnlyReshuffleTheUndealtCards) {
  // The same five conflicts again after the restart: conflicts 6..10 never restart it.
  PlannedShuffles planned{{DeckFromTop(kFiveConflicts)}};
  const NestorDeal deal = Deal(planned.Hooks());
  EXPECT_EQ(planned.shuffles, 2);
  EXPECT_GE(deal.conflicts, 10);
  EXPECT_EQ(planned.reshuffles, deal.conflicts - 1);
  EXPECT_EQ(std::count_if(deal.steps.begin(), deal.steps.end(),
                          [](const DealStep& s) { return s.restarted(); }),
            1);
  EXPECT_EQ(deal.steps.size(), 3u + 49u);
  EXPECT_EQ(NoCardOnItsOwnRank(deal.table), "");
  EXPECT_EQ(CardsAtMostOnce(deal.table), "");
  EXPECT_EQ(deal.table.CardsInPlay(), 52);
}

TEST(NestorRules, RandomDealsKeepCardsOffTheirOwnRankAndRestartOnlyAtTheFifthConflict) {
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const cards::UniformDraw draw = [&] { return uniform(rng); };
  DealShuffles shuffles;
  shuffles.shuffle_deck = [&](cards::Deck& deck) {
    std::vector<int16_t> ordered(52);
    std::iota(ordered.begin(), ordered.end(), int16_t(1));
    const std::vector<int16_t> shuffled = cards::DrawDown(ordered, draw);
    std::copy(shuffled.begin(), shuffled.end(), deck.begin() + 1);
  };
  shuffles.reshuffle_undealt = [&](cards::Deck& deck, int cards_left) {
    const cards::Deck before = deck;
    ReshuffleUndealt(deck, cards_left, draw);
    // Only the undealt cards move, and they stay the same cards.
    ASSERT_TRUE(std::equal(deck.begin() + cards_left + 1, deck.end(),
                           before.begin() + cards_left + 1));
    ASSERT_TRUE(std::is_permutation(deck.begin() + 1, deck.begin() + cards_left + 1,
                                    before.begin() + 1));
  };
  int restarted = 0, conflicted = 0;
  for (int n = 0; n < 3000; ++n) {
    SCOPED_TRACE(n);
    const NestorDeal deal = Deal(shuffles);
    const auto restarts = std::count_if(deal.steps.begin(), deal.steps.end(),
                                        [](const DealStep& s) { return s.restarted(); });
    ASSERT_EQ(restarts, deal.conflicts >= kRestartConflict ? 1 : 0);
    ASSERT_EQ(NoCardOnItsOwnRank(deal.table), "");
    ASSERT_EQ(CardsAtMostOnce(deal.table), "");
    ASSERT_EQ(deal.table.CardsInPlay(), 52);
    for (int c = 1; c <= kColumns; ++c) ASSERT_EQ(deal.table.column(c).size(), 7);
    for (int r = 1; r <= kReserves; ++r) ASSERT_EQ(deal.table.reserve(r).back(), deal.deck[r]);
    // The cards dealt after the last restart are the table's, in dealing order.
    std::size_t from = deal.steps.size() - 49;
    for (int c = 1; c <= kColumns; ++c)
      for (int i = 0; i < 7; ++i) ASSERT_EQ(deal.steps[from++].card, deal.table.column(c)[i]);
    restarted += restarts > 0;
    conflicted += deal.conflicts > 0;
  }
  // Both roads were taken many times.
  EXPECT_GT(restarted, 100);
  EXPECT_GT(conflicted, 2000);
}

struct MoveCase {
  std::string name;
  Move move;
  std::function<void(Nestor&)> expected;  // the change a fitting move makes; null: refused
};

Place Col(int c) { return Place::Column(c); }
Place Res(int r) { return Place::Reserve(r); }

std::vector<MoveCase> MoveCases() {
  auto b_and_y = [](Nestor& n) {
    n.column(2).pop_back();
    n.reserve(2).clear();
  };
  return {
      {"a column's top and a reserve card of its rank", Move::Pair(Col(2), Res(2)), b_and_y},
      {"the same pair named the other way round", Move::Pair(Res(2), Col(2)), b_and_y},
      {"two columns' tops of one rank, other suits",
       Move::Pair(Col(1), Col(3)),
       [](Nestor& n) {
         n.column(1).pop_back();
         n.column(3).pop_back();
       }},
      {"a column's top and a reserve card",
       Move::Pair(Col(5), Res(1)),
       [](Nestor& n) {
         n.column(5).pop_back();
         n.reserve(1).clear();
       }},
      {"two tops of different ranks", Move::Pair(Col(1), Col(2)), nullptr},
      {"two reserve cards of different ranks", Move::Pair(Res(1), Res(2)), nullptr},
      {"a card that is not a top: the nine of clubs under column C's top",
       Move::Pair(Col(3), Res(1)), nullptr},
      {"an empty column", Move::Pair(Col(2), Col(4)), nullptr},
      {"a removed reserve card", Move::Pair(Col(2), Res(3)), nullptr},
      {"a card with itself", Move::Pair(Col(2), Col(2)), nullptr},
      {"no column 8", Move::Pair(Col(8), Col(2)), nullptr},
      {"no column 0", Move::Pair(Col(0), Col(2)), nullptr},
      {"no reserve place 4", Move::Pair(Res(4), Col(2)), nullptr},
      {"a column reversed: its bottom card comes to the top",
       Move::Reverse(5),
       [](Nestor& n) {
         SetColumn(n, 5, {C(kHearts, 9), C(kSpades, 10), C(kDiamonds, 6), C(kClubs, 13)});
         n.reversed[4] = true;
       }},
      {"an empty column's reversal is used up", Move::Reverse(4),
       [](Nestor& n) { n.reversed[3] = true; }},
      {"a single card's reversal is used up", Move::Reverse(7),
       [](Nestor& n) { n.reversed[6] = true; }},
      {"no column 8 to reverse", Move::Reverse(8), nullptr},
      {"no column 0 to reverse", Move::Reverse(0), nullptr},
      {"a reserve place is not reversed", Move{MoveKind::kReverse, Res(1), Place{}}, nullptr},
  };
}

TEST(NestorRules, EveryMoveKindAcceptedAndRefused) {
  for (const MoveCase& c : MoveCases()) {
    SCOPED_TRACE(c.name);
    Nestor table = SampleTable();
    Nestor expected = table;
    if (c.expected) c.expected(expected);
    EXPECT_EQ(Apply(table, c.move), c.expected != nullptr);
    EXPECT_TRUE(table == expected);
    EXPECT_EQ(table.Score(), expected.Score());
  }
}

TEST(NestorRules, AColumnIsReversedOnceAndItsMarkStays) {
  Nestor table = SampleTable();
  ASSERT_TRUE(Apply(table, Move::Reverse(1)));
  EXPECT_EQ(CardAt(table, Col(1)), C(kSpades, 9));
  EXPECT_FALSE(Apply(table, Move::Reverse(1)));  // refused: the order stays reversed
  EXPECT_EQ(CardAt(table, Col(1)), C(kSpades, 9));
  // The nine on top now pairs with X; the column empties and keeps its mark.
  ASSERT_TRUE(Apply(table, Move::Pair(Col(1), Res(1))));
  ASSERT_TRUE(Apply(table, Move::Reverse(3)));
  EXPECT_TRUE(table.reversed[0]);
  EXPECT_FALSE(Apply(table, Move::Reverse(1)));
  EXPECT_EQ(Cards(table.column(1)), (std::vector<int>{C(kClubs, 5), C(kHearts, 12)}));
}

TEST(NestorRules, TheLegalMovesOfTheSampleAreItsThreePairsAndSevenReversals) {
  Nestor table = SampleTable();
  const Moves moves = LegalMoves(table);
  const std::vector<Move> expected = {
      Move::Pair(Col(1), Col(3)), Move::Pair(Col(2), Res(2)), Move::Pair(Col(5), Res(1)),
      Move::Reverse(1),           Move::Reverse(2),           Move::Reverse(3),
      Move::Reverse(4),           Move::Reverse(5),           Move::Reverse(6),
      Move::Reverse(7),
  };
  EXPECT_EQ(std::vector<Move>(moves.begin(), moves.end()), expected);
  for (int c = 1; c <= kColumns; ++c) table.reversed[c - 1] = true;
  EXPECT_EQ(LegalMoves(table).size(), 3);
}

TEST(NestorRules, TheLastPairWinsWithAllCardsRemovedAndTheScoreIsTheCardsRemoved) {
  Nestor table;
  table.reserve(1).push_back(C(kClubs, 1));
  SetColumn(table, 4, {C(kDiamonds, 1)});
  EXPECT_EQ(table.Score(), 50);
  EXPECT_FALSE(table.Won());
  ASSERT_TRUE(Apply(table, Move::Pair(Res(1), Col(4))));
  EXPECT_EQ(table.Score(), 52);
  EXPECT_TRUE(table.Won());
  EXPECT_TRUE(LegalMoves(table).size() == kColumns);  // only the reversals are left
}

TEST(NestorRules, ReshufflingTheUndealtCardsTouchesNoDealtCard) {
  cards::Deck deck = PlainDeck();
  const cards::Deck before = deck;
  // A draw of 0 always takes the first card left, which reverses the undealt cards.
  ReshuffleUndealt(deck, 10, [] { return 0.0; });
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(deck[i], before[11 - i]) << i;
  for (int i = 11; i <= 52; ++i) EXPECT_EQ(deck[i], before[i]) << i;
}

TEST(NestorRules, TheHashTellsTablesApart) {
  const Nestor a = SampleTable();
  Nestor b = a;
  EXPECT_EQ(a.Hash(), b.Hash());
  b.reversed[3] = true;  // the empty column's mark alone
  EXPECT_NE(a.Hash(), b.Hash());
  Nestor c = a;
  c.reserve(1).clear();
  c.reserve(2).clear();
  c.reserve(2).push_back(C(kDiamonds, 9));  // X's card moved to Y's place
  c.reserve(3).push_back(C(kHearts, 3));
  EXPECT_NE(a.Hash(), c.Hash());
}

}  // namespace
}  // namespace korvane::games::nestor
