/*
 * Checks the Klondike rules on plain table values, with no screen, keys or sound. One test deals a
 * numbered deck and reads back the order and the piles. The others start from the fixture's sample
 * table and work in two steps: Select fills a Selection from a source, then MoveToBase or
 * MoveToPile tries it and returns whether the card fitted. Turning the stock's card has its own
 * call, MoveStockToDiscard, which needs no Selection.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "games/klondike/klondike_deal.h"
#include "games/klondike/klondike_fixture.h"
#include "games/klondike/klondike_rules.h"

namespace korvane::games::klondike {
namespace {

TEST(KlondikeRules, DealGivesPilePCardsWithTheLastFaceUpRowByRow) {
  cards::Deck deck{};
  // Slot 0 is left out, so each card's value equals its position and the expected numbers below
  // can be worked out by counting down from 52.
  std::iota(deck.begin() + 1, deck.end(), 1);  // the top card, dealt first, is 52
  const KlondikeDeal deal = Deal(deck);
  const Klondike& k = deal.table;
  const std::vector<DealtCard>& dealt = deal.order;
  ASSERT_EQ(dealt.size(), 28u);
  EXPECT_EQ(k.stock.size(), 24u);
  // The 28 dealt cards are 52 down to 25, so 24 is the next to be drawn, and the stock is drawn
  // from its back.
  EXPECT_EQ(k.stock.back(), 24);
  // Row 1 goes to piles 1..7, row 2 to piles 2..7, ...
  EXPECT_EQ(dealt[0].pile, 1);
  EXPECT_EQ(dealt[6].pile, 7);
  // Row 1 takes indexes 0 to 6, so index 7 opens row 2, which skips pile 1 because that pile is
  // already full.
  EXPECT_EQ(dealt[7].pile, 2);
  EXPECT_EQ(dealt[7].row, 2);
  EXPECT_EQ(dealt[27].pile, 7);
  EXPECT_EQ(dealt[27].row, 7);
  for (int p = 1; p <= kPiles; ++p) {
    EXPECT_EQ(k.pile(p).size(), p);
    EXPECT_EQ(k.pile(p).face_up, 1);
  }
  EXPECT_EQ(Cards(k.pile(1).cards), std::vector<int>{52});
  // Pile 2 gets the second card of row 1, 52 - 1 = 51, and then the first card of row 2, 52 - 7 =
  // 45.
  EXPECT_EQ(Cards(k.pile(2).cards), (std::vector<int>{51, 45}));
  for (const DealtCard& d : dealt) EXPECT_EQ(d.face_up, d.row == d.pile);
  EXPECT_EQ(CardsOnceEach(k), "");
}


// One attempted move, described by how it changes the table, so the same check serves moves that
// fit and moves that are refused.
struct MoveCase {
  std::string name;
  std::function<void(Klondike&)> setup;  // on top of SampleTable()
  Source from;
  int to;  // 0 the bases, else a pile
  std::function<void(Klondike&)> expected;  // the change a fitting move makes; null: refused
};

Source Discard() { return Source{From::kDiscard}; }
Source Pile(int p) { return Source{From::kPile, p}; }

// The cases lean on the sample table: pile 1 is empty, the seven of hearts tops the discard pile,
// and the clubs base is built up to the queen. Changing that fixture can change what a case
// proves.
std::vector<MoveCase> MoveCases() {
  return {
      {"red seven onto a black eight", nullptr, Discard(), 2,
       [](Klondike& k) {
         k.discard.pop_back();
         SetPile(k, 2, {C(kSpades, 3)}, {C(kClubs, 8), C(kHearts, 7)});
       }},
      {"red seven not onto a red eight", nullptr, Discard(), 3, nullptr},
      {"red seven not onto a black nine", nullptr, Discard(), 4, nullptr},
      {"a seven not onto an empty pile", nullptr, Discard(), 1, nullptr},
      {"a non-ace not onto an empty base", nullptr, Discard(), 0, nullptr},
      {"an ace onto its empty base", [](Klondike& k) { k.discard.pop_back(); k.discard.push_back(C(kHearts, 1)); },
       Discard(), 0,
       [](Klondike& k) {
         k.discard.pop_back();
         FillBase(k, kHearts, 1);
       }},
      {"a two onto its own suit's ace",
       [](Klondike& k) { SetPile(k, 3, {C(kSpades, 6)}, {C(kDiamonds, 2)}); }, Pile(3), 0,
       [](Klondike& k) {
         FillBase(k, kDiamonds, 2);
         // With the two gone no face-up card is left, so the six of spades below turns up.
         SetPile(k, 3, {}, {C(kSpades, 6)});
       }},
      {"a two not onto another suit's ace",
       [](Klondike& k) { SetPile(k, 3, {}, {C(kHearts, 2)}); }, Pile(3), 0, nullptr},
      {"a king onto the queen of its suit", [](Klondike& k) { k.discard.push_back(C(kClubs, 13)); },
       Discard(), 0,
       [](Klondike& k) {
         k.discard.pop_back();
         FillBase(k, kClubs, 13);
       }},
      {"a king from the discard pile onto an empty pile",
       [](Klondike& k) { k.discard.push_back(C(kClubs, 13)); }, Discard(), 1,
       [](Klondike& k) {
         k.discard.pop_back();
         SetPile(k, 1, {}, {C(kClubs, 13)});
       }},
      {"a queen not onto an empty pile",
       [](Klondike& k) { k.discard.push_back(C(kHearts, 12)); }, Discard(), 1, nullptr},
      {"a run of three onto a card one rank above its bottom", nullptr, Pile(5), 6,
       [](Klondike& k) {
         // The nine of hearts, the run's bottom, is what meets the ten of clubs; the eight and
         // seven follow it in unchanged order.
         SetPile(k, 6, {}, {C(kClubs, 10), C(kHearts, 9), C(kSpades, 8), C(kDiamonds, 7)});
         SetPile(k, 5, {C(kHearts, 4)}, {C(kClubs, 4)});  // the next card turns up
       }},
      {"a run is tested by its bottom card, not its top", nullptr, Pile(5), 2, nullptr},
      {"a run headed by a king onto an empty pile", nullptr, Pile(7), 1,
       [](Klondike& k) {
         SetPile(k, 1, {}, {C(kDiamonds, 13), C(kSpades, 12)});
         SetPile(k, 7, {}, {C(kHearts, 5)});
       }},
      {"a run without a king not onto an empty pile", nullptr, Pile(5), 1, nullptr},
      {"a single card from pile to pile, leaving it empty", nullptr, Pile(3), 4,
       [](Klondike& k) {
         SetPile(k, 4, {}, {C(kSpades, 9), C(kDiamonds, 8)});
         SetPile(k, 3, {}, {});
       }},
      {"only the last card of a run goes to a base",
       [](Klondike& k) { SetPile(k, 5, {C(kHearts, 4)}, {C(kSpades, 3), C(kDiamonds, 2)}); },
       Pile(5), 0,
       [](Klondike& k) {
         FillBase(k, kDiamonds, 2);
         // The three of spades is still face up, so the four of hearts beneath stays face down.
         SetPile(k, 5, {C(kHearts, 4)}, {C(kSpades, 3)});
       }},
      {"a pile's own top card is no destination for it", nullptr, Pile(6), 6, nullptr},
  };
}

TEST(KlondikeRules, EveryMoveKindFitsOrIsRefusedAsTheRulesSay) {
  for (const MoveCase& c : MoveCases()) {
    SCOPED_TRACE(c.name);
    Klondike k = SampleTable();
    if (c.setup) c.setup(k);
    // Copied after the setup and before the move, so for a refused case the comparison below
    // proves that the table was left untouched.
    Klondike expected = k;
    if (c.expected) c.expected(expected);
    Selection sel;
    // Selecting must succeed even where the move is refused, so the refusal is known to come from
    // the move itself.
    ASSERT_TRUE(Select(k, c.from, sel));
    // MoveToBase is given no suit because the card's own suit decides: a two of hearts is refused
    // although the diamonds base shows an ace.
    const bool moved = c.to == 0 ? MoveToBase(k, sel) : MoveToPile(k, sel, c.to);
    EXPECT_EQ(moved, bool(c.expected));
    EXPECT_TRUE(k == expected);
  }
}

TEST(KlondikeRules, SelectionNamesTheMovingCardRunBottomAndLength) {
  Klondike k = SampleTable();
  Selection sel;
  ASSERT_TRUE(Select(k, Pile(5), sel));
  // The moving card is the run's last, the one a base would take, while run_bottom is the card a
  // pile is tested against. Here the seven of diamonds would fit the eight of clubs on pile 2, but
  // the nine of hearts does not.
  EXPECT_EQ(sel.moving, C(kDiamonds, 7));
  EXPECT_EQ(sel.run_bottom, C(kHearts, 9));
  EXPECT_EQ(sel.run_length, 3);
  ASSERT_TRUE(Select(k, Source{From::kStock}, sel));
  EXPECT_EQ(sel.moving, C(kClubs, 13));
  // A stock card counts as its own run bottom, so both fields name the king.
  EXPECT_EQ(sel.run_bottom, C(kClubs, 13));
  EXPECT_FALSE(Select(k, Pile(1), sel));  // empty
  k.discard.clear();
  EXPECT_FALSE(Select(k, Discard(), sel));
  k.stock.clear();
  EXPECT_FALSE(Select(k, Source{From::kStock}, sel));
  EXPECT_FALSE(MoveStockToDiscard(k));
}

TEST(KlondikeRules, TheStockGoesOnlyToTheDiscardPile) {
  Klondike k = SampleTable();
  Selection sel;
  ASSERT_TRUE(Select(k, Source{From::kStock}, sel));
  EXPECT_FALSE(MoveToBase(k, sel));  // the king of clubs would fit there from the discard pile
  // Pile 1 is empty and would take a king, so only the card's source can be the reason for this
  // refusal.
  EXPECT_FALSE(MoveToPile(k, sel, 1));
  ASSERT_TRUE(MoveStockToDiscard(k));
  EXPECT_EQ(k.discard.back(), C(kClubs, 13));
  // The king was the back of a two-card stock; the five of spades remains as the next card.
  EXPECT_EQ(Cards(k.stock), std::vector<int>{C(kSpades, 5)});
}

}  // namespace
}  // namespace korvane::games::klondike
