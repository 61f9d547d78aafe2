/*
 * Works out the table a seeded run should deal and compares the terminal with it, piece by piece.
 * Each check returns an empty string when it finds no difference and otherwise returns at the
 * first one, so a failure message names a single spot. TableMismatch goes from the fixed texts
 * through the foundations and piles to the stock. The fixture's waits call these checks through
 * lambdas, passing the table the test keeps in step with its key presses.
 */
#include "e2e/calculation_screen.h"
#include "games/calculation/calculation_deal.h"

#include <vector>

namespace korvane::e2e::calculation {
namespace {

using namespace games::calculation;

// The ranks as the "Next" entries write them.
const char* const kNextTexts[14] = {"",   " A", " 2", " 3", " 4", " 5", " 6",
                                    " 7", " 8", " 9", "10", " J", " Q", " K"};

// A discard pile fans down from row 4; past 16 cards the oldest are covered and the top card
// stays at row 19, so its box ends on row 25.
int FanRow(int count, int index) {
  // With 20 cards, 4 are hidden: indexes 0 to 3 give 0, which is no screen row, index 4 lands on
  // row 4 and index 19 on row 19.
  const int hidden = count > 16 ? count - 16 : 0;
  return index < hidden ? 0 : 4 + index - hidden;
}

std::string PileMismatch(const pty::PtyTerminal& term, const DiscardPile& pile, int p) {
  const int column = PileColumn(p);
  const std::string what = "pile " + PileKey(p);
  const int count = pile.size();
  // Returning here also keeps pile.back() below from being reached with no card; the 22 blank rows
  // run from 4 to 25.
  if (count == 0) return BlankBoxMismatch(term, 4, column, 22, what + " (empty)");
  // A covered card shows only its top line, so just its index is compared, as text; the top card
  // gets the full check of text and colours.
  for (int i = 0; i < count - 1; ++i) {
    const int row = FanRow(count, i);
    if (row == 0) continue;
    if (auto m = TextMismatch(term, row, column, CardName(pile[i]), IndexCells(pile[i]),
                              what + ": card " + std::to_string(i + 1));
        !m.empty())
      return m;
  }
  const int top_row = FanRow(count, count - 1);
  if (auto m = CardMismatch(term, top_row, column, pile.back()); !m.empty()) return what + ": " + m;
  // Cards left over from a longer pile would show up below the box. With 3 cards the top row is 6,
  // the box ends on row 12, and the 13 rows from 13 to 25 must be blank.
  if (top_row + 7 <= 25) return BlankBoxMismatch(term, top_row + 7, column, 25 - top_row - 6, what);
  return "";
}

std::string StockMismatch(const pty::PtyTerminal& term, const Stock& stock) {
  if (stock.empty()) {
    for (int row = kStockRow; row < kStockRow + 7; ++row)
      if (auto m = TextMismatch(term, row, kStockColumn, row == 18 ? "   Done   " : "          ",
                                "used-up stock");
          !m.empty())
        return m;
    // Column 4 holds the D, after the three leading blanks.
    return ColourMismatch(term, 18, 4, colour::kYellow, colour::kBlack, "Done");
  }
  const std::string count = std::to_string(stock.size());
  const int n = int(count.size());
  // The bottom line must stay 10 cells wide: a one-digit count gets one more frame cell after it,
  // a two-digit count none. The width is passed as 10 because the frame characters take several
  // bytes each.
  const std::string lines[7] = {
      kBackTop,       kBackMiddle[0], kBackMiddle[1], kBackMiddle[2], kBackMiddle[3],
      kBackMiddle[4], "└" + Repeat("─", 6) + count + Repeat("─", 2 - n) + "┘",
  };
  for (int i = 0; i < 7; ++i)
    if (auto m = TextMismatch(term, kStockRow + i, kStockColumn, lines[i], 10, "stock");
        !m.empty())
      return m;
  if (auto m = ColourMismatch(term, kStockRow, kStockColumn, colour::kBlack, colour::kRed,
                              "stock's back");
      !m.empty())
    return m;
  // The corner and six frame cells fill columns 1 to 7, so the count's first digit is at column 8.
  return ColourMismatch(term, 22, 8, colour::kLightGreen, colour::kRed, "stock count");
}

}  // namespace

Calculation FirstDeal(uint64_t seed) { return Deal(FirstDeck(seed)).table; }

std::string LabelColourMismatch(const pty::PtyTerminal& term, const std::string& selected) {
  const std::vector<Label> labels = {
      {"W", 1, 5},  {"X", 1, 16},  {"Y", 1, 27}, {"Z", 1, 38}, {"Discard Piles", 1, 55},
      {"A", 3, 49}, {"B", 3, 60},  {"C", 3, 71}, {"Deck-Q", 24, 3},
  };
  return HighlightMismatch(term, labels, selected);
}

std::string TableMismatch(const pty::PtyTerminal& term, const Calculation& table) {
  const struct {
    const char* text;
    int row, column;
  } texts[] = {
      {"    W          X          Y          Z", 1, 1},
      {"Discard Piles", 1, 55},
      {"A", 3, 49},
      {"B", 3, 60},
      {"C", 3, 71},
      {"Pile W - A,2,3,4,5,6,7,8,9,10,J,Q,K.", 11, 1},
      {"Pile X - 2,4,6,8,10,Q,A,3,5,7,9,J,K.", 12, 1},
      {"Pile Y - 3,6,9,Q,2,5,8,J,A,4,7,10,K.", 13, 1},
      {"Pile Z - 4,8,Q,3,7,J,2,6,10,A,5,9,K.", 14, 1},
      {"[ Quit-Esc ]", 17, 21},
      {"[ Help - I ]", 19, 21},
      {"Deck-Q", 24, 3},
  };
  for (const auto& t : texts)
    if (auto m = TextMismatch(term, t.row, t.column, t.text, "text"); !m.empty()) return m;
  // No label is named as selected, so a table with a card still chosen doesn't match; waiting for
  // the table therefore also waits for the choice to end.
  if (auto m = LabelColourMismatch(term); !m.empty()) return m;
  if (auto m = ColourMismatch(term, 11, 1, colour::kLightRed, colour::kBlack, "rule row");
      !m.empty())
    return m;
  for (int row : {17, 19})
    if (auto m = ColourMismatch(term, row, 21, colour::kYellow, colour::kBlack, "Quit or Help");
        !m.empty())
      return m;
  if (auto m = TitleTextMismatch(term, "CALCULATION", 1); !m.empty()) return m;

  for (int k = 1; k <= 4; ++k) {
    const Foundation& f = table.foundation(k);
    const std::string what = "foundation " + FoundationKey(k);
    // Relies on every foundation holding at least one card, as back() needs one.
    if (auto m = CardMismatch(term, kFoundationRow, FoundationColumn(k), f.back()); !m.empty())
      return what + ": " + m;
    const int next = NextRank(table, k);
    const int column = FoundationColumn(k);
    // A next rank of 0 means the foundation takes no more cards, and "Done" replaces the "Next -"
    // entry.
    if (next == 0) {
      if (auto m = TextMismatch(term, 9, column, "   Done   ", what + " done"); !m.empty())
        return m;
      if (auto m = ColourMismatch(term, 9, column + 3, colour::kLightMagenta, colour::kBlack,
                                  what + " done");
          !m.empty())
        return m;
    } else {
      if (auto m = TextMismatch(term, 9, column, "Next -", what + " next"); !m.empty()) return m;
      if (auto m = TextMismatch(term, 9, column + 7, kNextTexts[next], what + " next rank");
          !m.empty())
        return m;
      // The rank takes two cells from column + 7, and one-character ranks are padded on the left,
      // so only the second cell is sure to hold a glyph to check the colour on.
      if (auto m = ColourMismatch(term, 9, column + 8, colour::kLightRed, colour::kBlack,
                                  what + " next rank");
          !m.empty())
        return m;
    }
  }
  for (int p = 1; p <= 3; ++p)
    if (auto m = PileMismatch(term, table.pile(p), p); !m.empty()) return m;
  return StockMismatch(term, table.stock);
}

::testing::AssertionResult CalculationTest::AwaitTable(const Calculation& table,
                                                       const std::string& what) {
  return AwaitMatch([&] { return TableMismatch(term(), table); }, what);
}

::testing::AssertionResult CalculationTest::AwaitChosen(const std::string& label) {
  return AwaitMatch([&] { return LabelColourMismatch(term(), label); }, label + " bright white");
}

::testing::AssertionResult CalculationTest::PlayGame(Calculation& dealt) {
  if (auto r = OpenGameMenu("a", "Calculation", 43); !r) return r;
  // Set before the wait, since the lambda reads `dealt` each time it compares the screen.
  dealt = FirstDeal(kSeed);
  return PlayDeal([&] { return TableMismatch(term(), dealt); });
}

}  // namespace korvane::e2e::calculation
