#include "e2e/castle_screen.h"

#include <chrono>
#include <vector>

namespace korvane::e2e::castle {
namespace {

using klondike::CardMismatch;
using klondike::CardName;
using klondike::RankOf;
namespace colour = klondike::colour;

std::string Repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

const std::string kBlankBox(10, ' ');

// A card's top line as drawn: its index, the frame's line, the corner.
std::string TopLine(int card) {
  const int index_cells = RankOf(card) == 10 ? 3 : 2;
  return CardName(card) + Repeat("─", 9 - index_cells) + "┐";
}

std::string At(int row, int column) {
  return " at row " + std::to_string(row) + ", column " + std::to_string(column);
}

std::string TextMismatch(const pty::PtyTerminal& term, int row, int column,
                         const std::string& expected, int cells, const std::string& what) {
  const std::string actual = term.Text(row, column, cells);
  if (actual == expected) return "";
  return what + At(row, column) + ": expected |" + expected + "|, shown |" + actual + "|";
}

std::string ColourMismatch(const pty::PtyTerminal& term, int row, int column, const pty::Colour& fg,
                           const pty::Colour& bg, const std::string& what) {
  const pty::CellInfo cell = term.Cell(row, column);
  if (cell.fg == fg && cell.bg == bg) return "";
  return what + At(row, column) + ": expected fg " + fg.ToString() + " bg " + bg.ToString() +
         ", shown fg " + cell.fg.ToString() + " bg " + cell.bg.ToString();
}

std::string BlankRows(const pty::PtyTerminal& term, int from, int to, int column,
                      const std::string& what) {
  for (int r = from; r <= to; ++r)
    if (auto m = TextMismatch(term, r, column, kBlankBox, 10, what); !m.empty()) return m;
  return "";
}

std::string PileMismatch(const pty::PtyTerminal& term, const games::castle::Pile& pile, int p) {
  const int column = PileColumn(p);
  const std::string what = "pile " + PileKey(p);
  if (pile.empty()) return BlankRows(term, kTableauRow, 25, column, what + " (empty)");
  if (pile.size() > 11) return what + " is too long for this check";
  for (int i = 0; i + 1 < pile.size(); ++i)
    if (auto m = TextMismatch(term, kTableauRow + i, column, TopLine(pile[i]), 10,
                              what + ": card " + std::to_string(i + 1));
        !m.empty())
      return m;
  const int top_row = kTableauRow + pile.size() - 1;
  if (auto m = CardMismatch(term, top_row, column, pile.back()); !m.empty())
    return what + ": " + m;
  return BlankRows(term, top_row + 7, 25, column, what + ": below its top card");
}

}  // namespace

Castle FirstCastleDeal(uint64_t seed) {
  const std::vector<int16_t> shuffled = klondike::FirstShuffle(seed);
  games::castle::Deck deck{};
  for (size_t i = 0; i < shuffled.size() && i < 52; ++i) deck[i + 1] = shuffled[i];
  return games::castle::DealCastle(deck).table;
}

std::string RightClick(int row, int column) {
  const std::string cell = std::to_string(column) + ";" + std::to_string(row);
  return "\033[<2;" + cell + "M" + "\033[<2;" + cell + "m";
}

std::string CastleLabelMismatch(const pty::PtyTerminal& term, const std::string& selected) {
  struct Label {
    std::string name;
    int row, column;
  };
  std::vector<Label> labels = {{"Reserve-Q", kLabelRow, 1}, {"Bases-Z", kLabelRow, 25}};
  for (int p = 1; p <= 7; ++p) labels.push_back({PileKey(p), kLetterRow, LetterColumn(p)});
  for (const Label& label : labels) {
    if (auto m = TextMismatch(term, label.row, label.column, label.name, int(label.name.size()),
                              "label");
        !m.empty())
      return m;
    const bool chosen = label.name == selected;
    for (int i = 0; i < int(label.name.size()); ++i)
      if (auto m = ColourMismatch(term, label.row, label.column + i,
                                  chosen ? colour::kWhite : colour::kLightBlue, colour::kBlack,
                                  "label " + label.name + (chosen ? " (chosen)" : ""));
          !m.empty())
        return m;
  }
  return "";
}

std::string CastleTableMismatch(const pty::PtyTerminal& term, const Castle& table) {
  if (auto m = CastleLabelMismatch(term); !m.empty()) return m;
  if (auto m = TextMismatch(term, 1, 1, "[Quit-Esc]", 10, "Quit text"); !m.empty()) return m;
  if (auto m = TextMismatch(term, 2, 1, "[Help - I]", 10, "Help text"); !m.empty()) return m;
  // Column 1 is left out: the mouse cursor starts on the top-left cell, inverting it.
  if (auto m = ColourMismatch(term, 1, 3, colour::kYellow, colour::kBlack, "Quit text");
      !m.empty())
    return m;
  if (auto m = ColourMismatch(term, 2, 3, colour::kWhite, colour::kBlack, "Help text"); !m.empty())
    return m;
  // The title down the last column, a letter on every other row from row 5.
  const std::string title = "CASTLE";
  for (int row = 1; row <= 25; ++row) {
    const int i = row - 5;
    const bool letter = i >= 0 && i % 2 == 0 && i / 2 < int(title.size());
    const std::string expected = letter ? title.substr(size_t(i / 2), 1) : " ";
    if (auto m = TextMismatch(term, row, 80, expected, 1, "title"); !m.empty()) return m;
    if (letter)
      if (auto m = ColourMismatch(term, row, 80, colour::kLightMagenta, colour::kBlack, "title");
          !m.empty())
        return m;
  }
  // The reversal marks.
  for (int p = 1; p <= 7; ++p) {
    const bool reversed = table.is_reversed(p);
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
    if (auto m = BlankRows(term, kTopRow, kTopRow + 6, kReserveColumn, "empty reserve");
        !m.empty())
      return m;
  } else if (auto m = CardMismatch(term, kTopRow, kReserveColumn, table.reserve.back());
             !m.empty()) {
    return "reserve: " + m;
  }
  for (int d = 1; d <= 4; ++d)
    if (auto m = CardMismatch(term, kTopRow, BaseColumn(d), table.base(d).back()); !m.empty())
      return "base " + std::to_string(d) + ": " + m;
  for (int p = 1; p <= 7; ++p)
    if (auto m = PileMismatch(term, table.pile(p), p); !m.empty()) return m;
  return "";
}

::testing::AssertionResult CastleTest::AwaitTable(const Castle& table, const std::string& what) {
  auto result = Await([&] { return CastleTableMismatch(term(), table).empty(); }, what);
  if (!result) result << "first difference: " << CastleTableMismatch(term(), table);
  return result;
}

::testing::AssertionResult CastleTest::AwaitChosen(const std::string& label) {
  auto result =
      Await([&] { return CastleLabelMismatch(term(), label).empty(); }, label + " bright white");
  if (!result) result << CastleLabelMismatch(term(), label);
  return result;
}

::testing::AssertionResult CastleTest::PlayCastle(Castle& dealt) {
  if (auto r = AwaitMainMenu(); !r) return r;
  term().Send("c");
  if (auto r = Await([&] { return GameMenuShown(" Castle ", 46); }, "Castle's game menu"); !r)
    return r;
  term().Send("p");
  dealt = FirstCastleDeal(kSeed);
  if (auto r = AwaitTable(dealt, "the whole deal"); !r) return r;
  return Settle();
}

::testing::AssertionResult CastleTest::AwaitScoreBox(int score, const std::string& rank_title) {
  const auto line = [](const std::string& text) {
    return "│  " + text + std::string(26 - text.size(), ' ') + "│";
  };
  const std::string rows[5] = {
      "╒[Score]" + Repeat("═", 21) + "╕",
      line("Your Score was " + std::to_string(score) + " out of "),
      line("52.  Which makes you"),
      line(rank_title + "."),
      "╘" + Repeat("═", 28) + "╛",
  };
  return Await(
      [&] {
        for (int i = 0; i < 5; ++i)
          if (term().Text(4 + i, 29, 30) != rows[i]) return false;
        return ColourMismatch(term(), 5, 32, colour::kLightMagenta, colour::kBlue, "").empty();
      },
      "the score box for " + std::to_string(score) + ", " + rank_title);
}

}  // namespace korvane::e2e::castle
