#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "games/castle/castle_deal.h"
#include "games/castle/castle_fixture.h"
#include "games/castle/castle_rules.h"

namespace korvane::games::castle {
namespace {

bool IsAce(int card) { return cards::Rank(card) == cards::kAce; }

// The 48 cards that are not aces, in code order.
std::vector<int> NonAces() {
  std::vector<int> cards;
  for (int c = 1; c <= 52; ++c)
    if (!IsAce(c)) cards.push_back(c);
  return cards;
}

TEST(CastleRules, TakingOutTheAcesPutsTheTopCardInTheFirstAcesPlaceAndScansAgain) {
  // Codes in order: the aces at 1, 14, 27 and 40 each get the card then on top.
  cards::Deck in_order{};
  for (int i = 1; i <= 52; ++i) in_order[i] = int16_t(i);
  cards::Deck deck = in_order;
  EXPECT_EQ(TakeOutAces(deck), 48);
  cards::Deck expected = in_order;
  expected[1] = 52, expected[14] = 51, expected[27] = 50, expected[40] = 49;
  EXPECT_TRUE(std::equal(deck.begin() + 1, deck.begin() + 49, expected.begin() + 1));

  // Aces at 1, 2, 51 and 52: the top cards that fill position 1 are aces themselves, so the
  // scan finds position 1 again until a card that is no ace lands there.
  const std::vector<int> others = NonAces();
  deck = cards::Deck{};
  deck[1] = int16_t(C(kClubs, 1));
  deck[2] = int16_t(C(kDiamonds, 1));
  deck[51] = int16_t(C(kHearts, 1));
  deck[52] = int16_t(C(kSpades, 1));
  for (int i = 3; i <= 50; ++i) deck[i] = int16_t(others[i - 3]);
  EXPECT_EQ(TakeOutAces(deck), 48);
  EXPECT_EQ(deck[1], others[47]);  // the card at 50, after two aces came and went
  EXPECT_EQ(deck[2], others[46]);  // the card at 49
  for (int i = 3; i <= 48; ++i) EXPECT_EQ(deck[i], others[i - 3]) << i;
}

TEST(CastleRules, DealPutsTheAcesOnTheBasesSixRowsOnThePilesAndSixInTheReserve) {
  cards::Deck shuffled{};
  for (int i = 1; i <= 52; ++i) shuffled[i] = int16_t(i);
  const CastleDeal deal = Deal(shuffled);
  const Castle& t = deal.table;
  // After the aces are out (see above) deck[27] = 50 and deck[14] = 51; the top, deck[48],
  // goes first, to pile 1, and row r of pile p is deck[48 - 7(r - 1) - (p - 1)].
  EXPECT_EQ(t.pile(1), (Pile{48, 41, 34, 50, 20, 13}));
  EXPECT_EQ(t.pile(7), (Pile{42, 35, 28, 21, 51, 7}));
  EXPECT_EQ(t.reserve, (Reserve{6, 5, 4, 3, 2, 52}));  // deck[6] first, deck[1] on top
  for (int d = 1; d <= kBases; ++d) EXPECT_EQ(t.base(d), Base{13 * d - 12});
  for (int p = 1; p <= kPiles; ++p) {
    EXPECT_EQ(t.pile(p).size(), 6);
    EXPECT_FALSE(t.is_reversed(p));
  }
  EXPECT_EQ(t.Score(), 4);
  EXPECT_EQ(CardsOnceEach(t), "");
  // The deck the play loop mirrors: the cards dealt, deck[48] down to deck[1].
  for (int i = 0; i < int(deal.order.size()); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(deal.order[i].card, deal.deck[48 - i]);
    if (i < 42) {
      EXPECT_EQ(deal.order[i].pile, i % 7 + 1);
      EXPECT_EQ(deal.order[i].row, i / 7 + 1);
    } else {
      EXPECT_EQ(deal.order[i].pile, kReserve);
      EXPECT_EQ(deal.order[i].row, i - 41);
    }
  }
}

struct MoveCase {
  std::string name;
  std::function<void(Castle&)> setup;  // on top of SampleTable()
  Move move;
  std::function<void(Castle&)> expected;  // the change a fitting move makes; null: refused
};

std::vector<MoveCase> MoveCases() {
  return {
      {"a two onto its own suit's ace", nullptr, Move::ToBase(kReserve),
       [](Castle& t) {
         t.reserve.pop_back();
         FillBase(t, kHearts, 2);
       }},
      {"a three not onto its suit's ace", nullptr, Move::ToBase(7), nullptr},
      {"the next club from a pile", nullptr, Move::ToBase(3),
       [](Castle& t) {
         SetPile(t, 3, {C(kDiamonds, 3)});
         FillBase(t, kClubs, 5);
       }},
      {"a king onto its queen", [](Castle& t) { FillBase(t, kClubs, 12); }, Move::ToBase(6),
       [](Castle& t) {
         FillBase(t, kClubs, 13);
         SetPile(t, 6, {});
       }},
      {"a king not onto a four", nullptr, Move::ToBase(6), nullptr},
      {"a black five onto a black six", nullptr, Move::ToPile(3, 2),
       [](Castle& t) {
         SetPile(t, 3, {C(kDiamonds, 3)});
         SetPile(t, 2, {C(kHearts, 10), C(kSpades, 6), C(kClubs, 5)});
       }},
      {"a black five onto a six of its own suit", nullptr, Move::ToPile(3, 4),
       [](Castle& t) {
         SetPile(t, 3, {C(kDiamonds, 3)});
         SetPile(t, 4, {C(kHearts, 13), C(kClubs, 6), C(kClubs, 5)});
       }},
      {"a black five onto a red six", [](Castle& t) { SetPile(t, 4, {C(kHearts, 6)}); },
       Move::ToPile(3, 4),
       [](Castle& t) {
         SetPile(t, 3, {C(kDiamonds, 3)});
         SetPile(t, 4, {C(kHearts, 6), C(kClubs, 5)});
       }},
      {"a five onto an empty pile", nullptr, Move::ToPile(3, 1),
       [](Castle& t) {
         SetPile(t, 3, {C(kDiamonds, 3)});
         SetPile(t, 1, {C(kClubs, 5)});
       }},
      {"a five not onto a seven", nullptr, Move::ToPile(3, 5), nullptr},
      {"a six not onto a five", nullptr, Move::ToPile(4, 3), nullptr},
      {"a card not onto one of its own rank", nullptr, Move::ToPile(2, 4), nullptr},
      {"the reserve's top card onto a pile", nullptr, Move::ToPile(kReserve, 7),
       [](Castle& t) {
         t.reserve.pop_back();
         SetPile(t, 7, {C(kDiamonds, 2), C(kHearts, 5), C(kSpades, 3), C(kHearts, 2)});
       }},
      {"the last reserve card leaves it empty",
       [](Castle& t) { t.reserve = Reserve{C(kHearts, 2)}; }, Move::ToPile(kReserve, 1),
       [](Castle& t) {
         t.reserve.clear();
         SetPile(t, 1, {C(kHearts, 2)});
       }},
      {"a pile's last card leaves it empty", nullptr, Move::ToPile(6, 1),
       [](Castle& t) {
         SetPile(t, 6, {});
         SetPile(t, 1, {C(kClubs, 13)});
       }},
      {"nothing from an empty pile", nullptr, Move::ToPile(1, 2), nullptr},
      {"nothing from an empty reserve", [](Castle& t) { t.reserve.clear(); },
       Move::ToBase(kReserve), nullptr},
      {"no pile onto itself", [](Castle& t) { SetPile(t, 1, {C(kClubs, 9)}); },
       Move::ToPile(1, 1), nullptr},
      {"nothing onto the reserve", nullptr, Move::ToPile(3, kReserve), nullptr},
      {"no pile 8", nullptr, Move::ToPile(3, 8), nullptr},
      {"no source 8", nullptr, Move::ToBase(8), nullptr},
      {"no source -1", nullptr, Move::ToPile(-1, 1), nullptr},
      {"reversing a pile of three", nullptr, Move::Reverse(7),
       [](Castle& t) {
         SetPile(t, 7, {C(kSpades, 3), C(kHearts, 5), C(kDiamonds, 2)});
         t.reversed[6] = true;
       }},
      {"a second reversal is refused", nullptr, Move::Reverse(2), nullptr},
      {"reversing an empty pile uses the reversal up", nullptr, Move::Reverse(1),
       [](Castle& t) { t.reversed[0] = true; }},
      {"reversing a single card uses the reversal up", nullptr, Move::Reverse(6),
       [](Castle& t) { t.reversed[5] = true; }},
      {"no pile 0 to reverse", nullptr, Move::Reverse(0), nullptr},
      {"no pile 8 to reverse", nullptr, Move::Reverse(8), nullptr},
  };
}

TEST(CastleRules, EveryMoveKindFitsOrIsRefusedAsTheRulesSay) {
  for (const MoveCase& c : MoveCases()) {
    SCOPED_TRACE(c.name);
    Castle t = SampleTable();
    if (c.setup) c.setup(t);
    Castle expected = t;
    if (c.expected) c.expected(expected);
    EXPECT_EQ(Apply(t, c.move), bool(c.expected));
    EXPECT_TRUE(t == expected);
    EXPECT_EQ(t.Hash(), expected.Hash());
  }
}

TEST(CastleRules, LegalMovesOfTheSampleTable) {
  const Moves moves = LegalMoves(SampleTable());
  std::vector<Move> listed(moves.begin(), moves.end());
  // Worked out by hand from the sample: the reserve's two of hearts goes to its base, to the
  // empty pile and onto the three of spades; every top card fills the empty pile; the five
  // of clubs goes up or onto either six; the sixes onto the seven; four piles can still be
  // reversed (B is used up, A and F hold too few cards for a reversal to change them).
  std::vector<Move> expected = {
      Move::ToBase(kReserve), Move::ToPile(kReserve, 1), Move::ToPile(kReserve, 7),
      Move::ToPile(2, 1),     Move::ToPile(2, 5),        Move::ToBase(3),
      Move::ToPile(3, 1),     Move::ToPile(3, 2),        Move::ToPile(3, 4),
      Move::ToPile(4, 1),     Move::ToPile(4, 5),        Move::ToPile(5, 1),
      Move::ToPile(6, 1),     Move::ToPile(7, 1),        Move::Reverse(3),
      Move::Reverse(4),       Move::Reverse(5),          Move::Reverse(7),
  };
  auto order = [](const Move& a, const Move& b) {
    return std::tie(a.kind, a.from, a.to) < std::tie(b.kind, b.from, b.to);
  };
  std::sort(listed.begin(), listed.end(), order);
  std::sort(expected.begin(), expected.end(), order);
  EXPECT_EQ(listed, expected);
}

TEST(CastleRules, WonWithAllFourBasesFullAndTheScoreCountsTheBases) {
  Castle t;
  for (cards::Suit s : {kClubs, kDiamonds, kHearts}) FillBase(t, s, 13);
  FillBase(t, kSpades, 12);
  t.reserve = Reserve{C(kSpades, 13)};
  EXPECT_FALSE(t.Won());
  EXPECT_EQ(t.Score(), 51);
  ASSERT_TRUE(Apply(t, Move::ToBase(kReserve)));
  EXPECT_TRUE(t.Won());
  EXPECT_EQ(t.Score(), 52);
  EXPECT_TRUE(LegalMoves(t).empty()) << "reversals of empty piles are left out";
}

TEST(CastleRules, TheHashTellsPilesAndReversalFlagsApart) {
  const Castle t = SampleTable();
  Castle flag = t;
  flag.reversed[0] = true;  // pile A is empty: only the flag differs
  EXPECT_NE(t.Hash(), flag.Hash());
  Castle moved = t;  // the same cards, one moved to the neighbouring pile
  SetPile(moved, 2, {C(kHearts, 10)});
  SetPile(moved, 3, {C(kSpades, 6), C(kDiamonds, 3), C(kClubs, 5)});
  EXPECT_NE(t.Hash(), moved.Hash());
  // The same table reached another way: a card laid on pile E and taken off again is left in
  // the pile's room, which the hash must not see.
  Castle same = SampleTable();
  same.pile(5).push_back(C(kHearts, 4));
  same.pile(5).pop_back();
  ASSERT_TRUE(same == t);
  EXPECT_EQ(t.Hash(), same.Hash());
}

}  // namespace
}  // namespace korvane::games::castle
