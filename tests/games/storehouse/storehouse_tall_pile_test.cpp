// A tableau pile past ten cards closes up: the top card's whole box stays on the screen (its
// top line at row 19 at the lowest), the cards under it keep their index rows as far as rows
// remain, and the oldest are covered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card.h"
#include "games/storehouse/storehouse_fixture.h"

namespace korvane::games::storehouse {
namespace {

// The row of card `index` (0 = bottom) of a pile of `count`; 0 when it is covered.
int ExpectedRow(int count, int index) {
  if (count <= 10) return 10 + index;
  const int row = 19 - (count - 1 - index);
  return row >= 10 ? row : 0;
}

// What differs between pile p's column and its layout: each visible card's index row, the
// top card's whole box down to its bottom-right index, blank rows under it.
std::string PileLayoutMismatch(const testing::TestPc& t, const Pile& pile, int p) {
  const int col = PileCol(p);
  const int count = pile.size();
  for (int i = 0; i < count; ++i) {
    const int row = ExpectedRow(count, i);
    if (row == 0) continue;
    const std::string index = Index(pile[i]);
    if (t.Text(row, col, col + int(index.size()) - 1) != index)
      return "card " + std::to_string(i) + " not at row " + std::to_string(row);
  }
  const int top_row = ExpectedRow(count, count - 1);
  const std::string corner = CornerIndex(pile.back());
  const int bottom = top_row + 6;
  if (bottom > 25) return "the top card's box runs past row 25";
  if (t.Text(bottom, col + 10 - int(corner.size()), col + 9) != corner)
    return "the top card's bottom index is not at row " + std::to_string(bottom);
  if (t.Attr(bottom, col + 9) != (cards::IsRed(pile.back()) ? 0x74 : 0x70))
    return "the top card's bottom index is not in its colours";
  for (int row = bottom + 1; row <= 25; ++row)
    if (t.Text(row, col, col + 9) != std::string(10, ' '))
      return "row " + std::to_string(row) + " under the pile is not blank";
  return "";
}

using StorehouseTallPile = StorehouseFixture;

TEST_F(StorehouseTallPile, PilesCloseUpFromTheEleventhCardAndOpenAgainBelowIt) {
  // Pile A: the diamonds three to ten under the clubs nine to six (twelve cards); the clubs go
  // to their base one by one, then spades from the discard pile pile up on A again (the
  // storehouse is empty, so they go onto any pile).
  Storehouse k;
  FillBase(k, kClubs, 4);
  for (cards::Suit s : {kDiamonds, kHearts, kSpades}) FillBase(k, s, 1);
  for (int rank = 3; rank <= 10; ++rank) k.pile(1).push_back(C(kDiamonds, rank));
  for (int rank = 9; rank >= 6; --rank) k.pile(1).push_back(C(kClubs, rank));
  for (int rank = 3; rank <= 9; ++rank) k.discard.push_back(C(kSpades, rank));
  Set(k.stock, {C(kHearts, 5)});
  Show(k);
  ASSERT_EQ(PileLayoutMismatch(t, game.table.pile(1), 1), "");

  std::vector<int> counts;
  auto play = [&](const std::string& keys) {
    t.console.QueueKeys(keys);
    t.console.QueueKey(kEsc);
    RunStorehouse(game);
    counts.push_back(game.table.pile(1).size());
    EXPECT_EQ(PileLayoutMismatch(t, game.table.pile(1), 1), "") << counts.back() << " cards";
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(game.table)), "")
        << counts.back() << " cards";
  };
  for (int i = 0; i < 4; ++i) play("AZ");
  for (int i = 0; i < 7; ++i) play("XA");
  EXPECT_EQ(counts, (std::vector<int>{11, 10, 9, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(game.table.pile(1).back(), C(kSpades, 3));
  EXPECT_EQ(score, 8 + 3);  // clubs up to the nine and the other twos
}

TEST_F(StorehouseTallPile, TheLongestPileShowsItsTopCardAndNineIndexRowsAboveIt) {
  Storehouse k;
  for (cards::Suit s : {kClubs, kDiamonds, kHearts, kSpades}) FillBase(k, s, 1);
  for (int card = 1; card <= 52; ++card)
    if (cards::Rank(card) != 2) k.pile(4).push_back(card);
  ASSERT_EQ(k.pile(4).size(), kPileRoom);
  Show(k);
  EXPECT_EQ(PileLayoutMismatch(t, k.pile(4), 4), "");
  // Row 10 shows the 39th card's index: the 38 under it are covered.
  const std::string index = Index(k.pile(4)[38]);
  EXPECT_EQ(t.Text(10, PileCol(4), PileCol(4) + int(index.size()) - 1), index);
}

}  // namespace
}  // namespace korvane::games::storehouse
