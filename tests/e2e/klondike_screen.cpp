/*
 * Compares a terminal screen with a Klondike table from the rules model and says in words where
 * they first differ. The checks return an empty string on a match, so TableMismatch can go through
 * texts, colours, stock, discard pile, bases and piles and hand back the first message that is not
 * empty. The fixture methods build on it: PlayGame works out the expected deal from the seed and
 * gives the comparison to PlayDeal, and AwaitTable waits on the same comparison for a table the
 * test supplies.
 */
#include "e2e/klondike_screen.h"
#include "games/klondike/klondike_deal.h"

#include <chrono>
#include <vector>

namespace korvane::e2e::klondike {
namespace {

using namespace games::klondike;

// A card back whose bottom line carries `count` (the stock), or none when count is empty.
std::string BackMismatch(const pty::PtyTerminal& term, int row, int column,
                         const std::string& count = "") {
  if (auto m = TextMismatch(term, row, column, kBackTop, 10, "card back"); !m.empty()) return m;
  for (int i = 0; i < 5; ++i)
    if (auto m = TextMismatch(term, row + 1 + i, column, kBackMiddle[i], 10, "card back");
        !m.empty())
      return m;
  const int n = static_cast<int>(count.size());
  // The corner, 9 - n dashes and the n digits keep the line ten columns wide: a count of "24"
  // gives seven dashes before the digits.
  const std::string bottom = count.empty() ? kBackBottom : "└" + Repeat("─", 9 - n) + count;
  if (auto m = TextMismatch(term, row + 6, column, bottom, 10, "bottom of the card back");
      !m.empty())
    return m;
  if (auto m = ColourMismatch(term, row, column, colour::kBlack, colour::kRed, "card back");
      !m.empty())
    return m;
  if (auto m = ColourMismatch(term, row + 2, column + 2, colour::kYellow, colour::kRed, "emblem");
      !m.empty())
    return m;
  // The digits take the last n of the ten columns, so for "24" they are at column + 8 and column +
  // 9.
  for (int i = 0; i < n; ++i)
    if (auto m = ColourMismatch(term, row + 6, column + 10 - n + i, colour::kLightGreen,
                                colour::kRed, "stock count");
        !m.empty())
      return m;
  return "";
}

// Walks down the pile as it is fanned: one row for each face-down card, one for the first face-up
// card if there are two or more, then the last card in full. Face-up cards between those two get
// no row, so three face-down and five face-up cards put backs on rows 10 to 12, the first face-up
// card on 13 and the last on 14 to 20.
std::string PileMismatch(const pty::PtyTerminal& term, const TableauPile& pile, int p) {
  const int column = PileColumn(p);
  const std::string what = "pile " + PileKey(p);
  const int last_row_shown = 23;
  // With no cards, the whole strip from row 10 to row 23, 14 rows, has to be blank.
  if (pile.empty())
    return BlankBoxMismatch(term, kTableauRow, column, last_row_shown - kTableauRow + 1,
                            what + " (empty)");
  const int f = pile.face_down();
  for (int i = 0; i < f; ++i)
    if (auto m = TextMismatch(term, kTableauRow + i, column, kBackTop, 10,
                              what + ": face-down card " + std::to_string(i + 1));
        !m.empty())
      return m;
  if (f > 0)
    if (auto m = ColourMismatch(term, kTableauRow, column, colour::kBlack, colour::kRed,
                                what + ": card back");
        !m.empty())
      return m;
  int last_row = kTableauRow + f;
  // A single face-up card is itself the last card, so it gets no separate top line and is checked
  // in full below.
  if (pile.face_up >= 2) {
    if (auto m = TextMismatch(term, last_row, column, TopLine(pile.first_face_up()), 10,
                              what + ": first face-up card " + CardName(pile.first_face_up()));
        !m.empty())
      return m;
    ++last_row;
  }
  if (auto m = CardMismatch(term, last_row, column, pile.last()); !m.empty())
    return what + ": " + m;
  // Catches remains of a longer pile. A last card starting on row 14 ends on row 20, leaving 23 -
  // 14 - 6 = 3 rows to check; one starting on row 17 ends on row 23 and leaves none.
  if (last_row + 7 <= last_row_shown)
    return BlankBoxMismatch(term, last_row + 7, column, last_row_shown - last_row - 6,
                            what + ": below its last card");
  return "";
}

}  // namespace

Klondike FirstDeal(uint64_t seed) {
  return Deal(FirstDeck(seed)).table;
}

std::string LabelColourMismatch(const pty::PtyTerminal& term, const std::string& selected) {
  std::vector<Label> labels = {
      {"Deck-Q", kLabelRow, 4}, {"Discard-X", kLabelRow, 13}, {"Bases-Z", kLabelRow, 53}};
  // The letters A to G stand over their piles, from column 6 for pile 1 to column 72 for pile 7,
  // eleven columns apart.
  for (int p = 1; p <= 7; ++p) labels.push_back({PileKey(p), kLetterRow, LetterColumn(p)});
  return HighlightMismatch(term, labels, selected);
}

std::string TableMismatch(const pty::PtyTerminal& term, const Klondike& table) {
  const struct {
    const char* text;
    int row, column;
  } texts[] = {
      {"Deck-Q", kLabelRow, 4}, {"Discard-X", kLabelRow, 13}, {"Bases-Z", kLabelRow, 53},
      {"A", kLetterRow, 6},     {"B", kLetterRow, 17},        {"C", kLetterRow, 28},
      {"D", kLetterRow, 39},    {"E", kLetterRow, 50},        {"F", kLetterRow, 61},
      {"G", kLetterRow, 72},    {"[ Quit - Esc ]", 24, 2},    {"[ Help - I ]", 25, 2},
  };
  for (const auto& t : texts)
    if (auto m = TextMismatch(term, t.row, t.column, t.text, "text"); !m.empty()) return m;
  // No label is named here, so a table with a source still highlighted does not match.
  if (auto m = LabelColourMismatch(term); !m.empty()) return m;
  if (auto m = ColourMismatch(term, 24, 2, colour::kYellow, colour::kBlack, "Quit text");
      !m.empty())
    return m;
  if (auto m = ColourMismatch(term, 25, 2, colour::kWhite, colour::kBlack, "Help text"); !m.empty())
    return m;
  if (auto m = TitleMismatch(term, "KLONDIKE", 3); !m.empty()) return m;

  if (!table.stock.empty()) {
    // The stock holds at least one card here, so a count of 0 is never expected on a card back.
    if (auto m = BackMismatch(term, kTopRow, kStockColumn, std::to_string(table.stock.size()));
        !m.empty())
      return "stock: " + m;
  } else {
    for (int row = kTopRow; row < kTopRow + 7; ++row) {
      // The used-up stock is blank on rows 2 to 8 except for row 5, where three blanks put the D
      // of "Done" at column 5, the cell whose colour is checked below.
      const std::string expected = row == 5 ? "   Done   " : kBlankBox;
      if (auto m = TextMismatch(term, row, kStockColumn, expected, 10, "used-up stock"); !m.empty())
        return m;
    }
    if (auto m = ColourMismatch(term, 5, 5, colour::kYellow, colour::kBlack, "Done"); !m.empty())
      return m;
  }
  // Of the discard pile and the bases, only the card at the back of the vector can be compared,
  // since it covers the others.
  if (table.discard.empty()) {
    if (auto m = BlankBoxMismatch(term, kTopRow, kDiscardColumn, 7, "empty discard pile");
        !m.empty())
      return m;
  } else if (auto m = CardMismatch(term, kTopRow, kDiscardColumn, table.discard.back());
             !m.empty()) {
    return "discard pile: " + m;
  }
  for (int d = 1; d <= 4; ++d) {
    const auto& base = table.base(d);
    const std::string what = "base " + std::to_string(d);
    if (base.empty()) {
      if (auto m = BlankBoxMismatch(term, kTopRow, BaseColumn(d), 7, what + " (empty)"); !m.empty())
        return m;
    } else if (auto m = CardMismatch(term, kTopRow, BaseColumn(d), base.back()); !m.empty()) {
      return what + ": " + m;
    }
  }
  for (int p = 1; p <= 7; ++p)
    if (auto m = PileMismatch(term, table.pile(p), p); !m.empty()) return m;
  return "";
}

::testing::AssertionResult KlondikeTest::AwaitTable(const Klondike& table, const std::string& what,
                                                    pty::Millis timeout) {
  return AwaitMatch([&] { return TableMismatch(term(), table); }, what, timeout);
}

::testing::AssertionResult KlondikeTest::PlayGame(Klondike& dealt) {
  if (auto r = OpenGameMenu(pty::keys::kEnter, "Klondike", 44); !r) return r;
  // Set before the wait, because the lambda below holds a reference to it and compares the screen
  // with its contents.
  dealt = FirstDeal(kSeed);
  // Each card of the deal sounds its tone first; the silent sink keeps the tones' timing.
  return PlayDeal([&] { return TableMismatch(term(), dealt); }, std::chrono::seconds(30));
}

::testing::AssertionResult KlondikeTest::AwaitScoreBox(int score, const std::string& rank_title) {
  // The base class has to find the box first: the colour checks after it look at the screen once
  // and do not wait. The qualified name also keeps this method from calling itself.
  if (auto result = CardGameTest::AwaitScoreBox(score, rank_title); !result) return result;
  if (auto m = ColourMismatch(term(), 4, 29, colour::kWhite, colour::kBlue, "score box frame");
      !m.empty())
    return ::testing::AssertionFailure() << m << "\n" << term().Dump();
  if (auto m = ColourMismatch(term(), 5, 32, colour::kLightMagenta, colour::kBlue, "score text");
      !m.empty())
    return ::testing::AssertionFailure() << m << "\n" << term().Dump();
  return ::testing::AssertionSuccess();
}

}  // namespace korvane::e2e::klondike
