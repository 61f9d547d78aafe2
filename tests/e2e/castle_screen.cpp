/*
 * Compares a Castle table held in the rules model with the text and colours on a pseudo-terminal.
 * The checks return an empty string for a match or a description of the first difference found, so
 * they chain by early return. The test fixture's waiting methods wrap these checks in lambdas that
 * read the terminal anew on each call. PlayCastle fills in the model table that later waits can
 * compare against.
 */
#include "e2e/castle_screen.h"
#include "games/castle/castle_deal.h"

#include <vector>

namespace korvane::e2e::castle {
namespace {

std::string PileMismatch(const pty::PtyTerminal& term, const games::castle::Pile& pile, int p) {
  const int column = PileColumn(p);
  const std::string what = "pile " + PileKey(p);
  if (pile.empty())
    return BlankBoxMismatch(term, kTableauRow, column, 25 - kTableauRow + 1, what + " (empty)");
  // The top card is seven rows high, so with 11 cards it starts at row 9 + 11 - 1 = 19 and ends
  // exactly on row 25.
  if (pile.size() > 11) return what + " is too long for this check";
  // Covered cards show one row each; the last card is left out here because it is drawn whole.
  for (int i = 0; i + 1 < pile.size(); ++i)
    if (auto m = TextMismatch(term, kTableauRow + i, column, TopLine(pile[i]), 10,
                              what + ": card " + std::to_string(i + 1));
        !m.empty())
      return m;
  const int top_row = kTableauRow + pile.size() - 1;
  if (auto m = CardMismatch(term, top_row, column, pile.back()); !m.empty())
    return what + ": " + m;
  // With three cards the top one fills rows 11 to 17, leaving 25 - 11 - 6 = 8 blank rows, which
  // catches remains of a longer pile.
  return BlankBoxMismatch(term, top_row + 7, column, 25 - top_row - 6,
                          what + ": below its top card");
}

}  // namespace

Castle FirstCastleDeal(uint64_t seed) { return games::castle::Deal(FirstDeck(seed)).table; }

std::string CastleLabelMismatch(const pty::PtyTerminal& term, const std::string& selected) {
  std::vector<Label> labels = {{"Reserve-Q", kLabelRow, 1}, {"Bases-Z", kLabelRow, 25}};
  for (int p = 1; p <= 7; ++p) labels.push_back({PileKey(p), kLetterRow, LetterColumn(p)});
  for (const Label& label : labels) {
    if (auto m = TextMismatch(term, label.row, label.column, label.name, "label"); !m.empty())
      return m;
    if (auto m = HighlightMismatch(term, label, selected); !m.empty()) return m;
  }
  return "";
}

std::string CastleTableMismatch(const pty::PtyTerminal& term, const Castle& table) {
  // No label is passed as selected, so a table with a source chosen does not match.
  if (auto m = CastleLabelMismatch(term); !m.empty()) return m;
  if (auto m = TextMismatch(term, 1, 1, "[Quit-Esc]", 10, "Quit text"); !m.empty()) return m;
  if (auto m = TextMismatch(term, 2, 1, "[Help - I]", 10, "Help text"); !m.empty()) return m;
  // Column 1 is left out: the mouse cursor starts on the top-left cell, inverting it.
  if (auto m = ColourMismatch(term, 1, 3, colour::kYellow, colour::kBlack, "Quit text");
      !m.empty())
    return m;
  if (auto m = ColourMismatch(term, 2, 3, colour::kWhite, colour::kBlack, "Help text"); !m.empty())
    return m;
  if (auto m = TitleMismatch(term, "CASTLE", 5); !m.empty()) return m;
  // The reversal marks.
  for (int p = 1; p <= 7; ++p) {
    const bool reversed = table.is_reversed(p);
    // An unreversed pile must show a space, so a mark left over from an earlier state is reported.
    if (auto m = TextMismatch(term, kLetterRow, MarkColumn(p), reversed ? "*" : " ", 1,
                              "reversal mark of pile " + PileKey(p));
        !m.empty())
      return m;
    if (reversed)
      if (auto m = ColourMismatch(term, kLetterRow, MarkColumn(p), colour::kLightGreen,
                                  colour::kBlack, "reversal mark");
          !m.empty())
        return m;
  }
  if (table.reserve.empty()) {
    if (auto m = BlankBoxMismatch(term, kTopRow, kReserveColumn, 7, "empty reserve"); !m.empty())
      return m;
  } else if (auto m = CardMismatch(term, kTopRow, kReserveColumn, table.reserve.back());
             !m.empty()) {
    return "reserve: " + m;
  }
  // Each base must hold at least one card, as back() is called with no check for empty.
  for (int d = 1; d <= 4; ++d)
    if (auto m = CardMismatch(term, kTopRow, BaseColumn(d), table.base(d).back()); !m.empty())
      return "base " + std::to_string(d) + ": " + m;
  for (int p = 1; p <= 7; ++p)
    if (auto m = PileMismatch(term, table.pile(p), p); !m.empty()) return m;
  return "";
}

::testing::AssertionResult CastleTest::AwaitTable(const Castle& table, const std::string& what) {
  return AwaitMatch([&] { return CastleTableMismatch(term(), table); }, what);
}

::testing::AssertionResult CastleTest::AwaitChosen(const std::string& label) {
  return AwaitMatch([&] { return CastleLabelMismatch(term(), label); }, label + " bright white");
}

::testing::AssertionResult CastleTest::PlayCastle(Castle& dealt) {
  if (auto r = OpenGameMenu("c", "Castle", 46); !r) return r;
  // Set before PlayDeal, whose lambda reads dealt by reference; if the menu fails to open, dealt
  // stays unchanged.
  dealt = FirstCastleDeal(kSeed);
  return PlayDeal([&] { return CastleTableMismatch(term(), dealt); });
}

::testing::AssertionResult CastleTest::AwaitScoreBox(int score, const std::string& rank_title) {
  return Await(
      [&] {
        // Await takes a yes or no condition, so the colour check's text is reduced to whether it
        // is empty.
        return ScoreBoxShown(term(), score, rank_title) &&
               ColourMismatch(term(), 5, 32, colour::kLightMagenta, colour::kBlue, "").empty();
      },
      "the score box for " + std::to_string(score) + ", " + rank_title);
}

}  // namespace korvane::e2e::castle
