/*
 * Compares the terminal with a model of the Nestor table and returns the first difference found as
 * text, or an empty string when everything checked agrees. The expected deal comes from running
 * the game's own shuffle and deal on a separately seeded machine. PlayGame hands that model to the
 * test, which applies its moves to it and passes it back to AwaitTable after each one.
 */
#include "e2e/nestor_screen.h"

#include <chrono>

#include "games/nestor/nestor.h"
#include "games/nestor/nestor_deal.h"
#include "support/seeded_pc.h"

namespace korvane::e2e::nestor {
namespace {

// Index 0 is the deepest card and back() the one on offer. Seven cards put the six covered ones on
// rows 3 to 8 and the top card on rows 9 to 15.
std::string ColumnMismatch(const pty::PtyTerminal& term, const Nestor& table, int c) {
  const auto& column = table.column(c);
  const int x = ColumnColumn(c);
  const std::string what = "column " + ColumnKey(c);
  const int n = column.size();
  // Covered cards show only their top line, so the last card is left out here and compared whole
  // below.
  for (int i = 0; i + 1 < n; ++i)
    if (auto m = TextMismatch(term, i + 3, x, TopLine(column[i]), 10, what); !m.empty())
      return m;
  if (n > 0)
    if (auto m = CardMismatch(term, n + 2, x, column.back()); !m.empty()) return what + ": " + m;
  // Below the top card, down to the reserve's row: nothing.
  const int first_blank = n == 0 ? 3 : n + 9;
  // The box ends on row 16, just above the reserve: 14 rows for an empty column, one row for a
  // column of seven.
  return BlankBoxMismatch(term, first_blank, x, 16 - first_blank + 1,
                          what + " below its top card");
}

std::string LabelMismatch(const pty::PtyTerminal& term, const std::string& key, int row,
                          int column, const std::string& selected) {
  if (auto m = TextMismatch(term, row, column, key, 1, "letter"); !m.empty()) return m;
  return HighlightMismatch(term, Label{key, row, column}, selected);
}

}  // namespace

games::nestor::NestorDeal FirstDeal(uint64_t seed) {
  testing::SeededPc machine(seed);
  return games::nestor::ShuffleAndDeal(cards::ShufflesOf(machine.ctx));
}

std::string TableMismatch(const pty::PtyTerminal& term, const Nestor& table,
                          const std::string& selected) {
  for (int c = 1; c <= 7; ++c) {
    if (auto m = LabelMismatch(term, ColumnKey(c), kLetterRow, ColumnLetterColumn(c), selected);
        !m.empty())
      return m;
    // The reversed flags count from 0, while column(c) and the screen helpers count from 1.
    const bool reversed = table.reversed[c - 1];
    if (auto m = TextMismatch(term, kLetterRow, MarkColumn(c), reversed ? "*" : " ", 1,
                              "mark of column " + ColumnKey(c));
        !m.empty())
      return m;
    // An absent mark is a space, so only a present one has its colour checked.
    if (reversed)
      if (auto m = ColourMismatch(term, kLetterRow, MarkColumn(c), colour::kWhite, colour::kBlack,
                                  "mark of column " + ColumnKey(c));
          !m.empty())
        return m;
  }
  for (int r = 1; r <= 3; ++r)
    if (auto m = LabelMismatch(term, ReserveKey(r), kReserveLetterRow, ReserveLetterColumn(r),
                               selected);
        !m.empty())
      return m;
  if (auto m = TextMismatch(term, 19, 70, "[Quit-Esc]", 10, "Quit text"); !m.empty()) return m;
  if (auto m = ColourMismatch(term, 19, 70, colour::kYellow, colour::kBlack, "Quit text");
      !m.empty())
    return m;
  if (auto m = TextMismatch(term, 21, 70, "[Help - I]", 10, "Help text"); !m.empty()) return m;
  if (auto m = ColourMismatch(term, 21, 70, colour::kWhite, colour::kBlack, "Help text");
      !m.empty())
    return m;
  if (auto m = TitleMismatch(term, "NESTOR", 5); !m.empty()) return m;
  for (int c = 1; c <= 7; ++c)
    if (auto m = ColumnMismatch(term, table, c); !m.empty()) return m;
  for (int r = 1; r <= 3; ++r) {
    const auto& place = table.reserve(r);
    const std::string what = "reserve card " + ReserveKey(r);
    // A removed reserve card must leave all seven of its rows blank.
    if (place.empty()) {
      if (auto m = BlankBoxMismatch(term, kReserveRow, ReserveColumn(r), 7, what + " (removed)");
          !m.empty())
        return m;
    } else if (auto m = CardMismatch(term, kReserveRow, ReserveColumn(r), place.back());
               !m.empty()) {
      return what + ": " + m;
    }
  }
  return "";
}

::testing::AssertionResult NestorTest::AwaitTable(const Nestor& table, const std::string& what,
                                                  const std::string& selected) {
  return AwaitMatch([&] { return TableMismatch(term(), table, selected); }, what);
}

::testing::AssertionResult NestorTest::PlayGame(Nestor& dealt) {
  if (auto r = OpenGameMenu("n", "Nestor", 46); !r) return r;
  // Filled in before the wait, so the caller has the expected table even if the screen never
  // matches; it stays untouched when the menu fails to open.
  dealt = FirstDeal(kSeed).table;
  // Each place of the deal sounds its tone first; the silent sink keeps the tones' timing.
  return PlayDeal([&] { return TableMismatch(term(), dealt); }, std::chrono::seconds(30));
}

}  // namespace korvane::e2e::nestor
