#include "e2e/nestor_screen.h"

#include <chrono>

#include "cards/card_context.h"
#include "games/nestor/nestor.h"
#include "platform/clock.h"
#include "platform/pc.h"
#include "platform/scripted_console.h"

namespace korvane::e2e::nestor {
namespace {

using klondike::CardMismatch;
using klondike::CardName;
using klondike::RankOf;
namespace colour = klondike::colour;

const std::string kBlankBox(10, ' ');

std::string At(int row, int column) {
  return " at row " + std::to_string(row) + ", column " + std::to_string(column);
}

std::string TextMismatch(const pty::PtyTerminal& term, int row, int column,
                         const std::string& expected, int cells, const std::string& what) {
  const std::string actual = term.Text(row, column, cells);
  if (actual == expected) return "";
  return what + At(row, column) + ": expected |" + expected + "|, shown |" + actual + "|";
}

std::string ColourMismatch(const pty::PtyTerminal& term, int row, int column,
                           const pty::Colour& fg, const pty::Colour& bg, const std::string& what) {
  const pty::CellInfo cell = term.Cell(row, column);
  if (cell.fg == fg && cell.bg == bg) return "";
  return what + At(row, column) + ": expected fg " + fg.ToString() + " bg " + bg.ToString() +
         ", shown fg " + cell.fg.ToString() + " bg " + cell.bg.ToString();
}

std::string BlankRows(const pty::PtyTerminal& term, int from, int to, int column,
                      const std::string& what) {
  for (int row = from; row <= to; ++row)
    if (auto m = TextMismatch(term, row, column, kBlankBox, 10, what); !m.empty()) return m;
  return "";
}

// A covered card shows only its top line: its index, then the frame to the corner.
std::string IndexLine(int card) {
  std::string line = CardName(card);
  for (int i = RankOf(card) == 10 ? 3 : 2; i < 9; ++i) line += "─";
  return line + "┐";
}

std::string ColumnMismatch(const pty::PtyTerminal& term, const Nestor& table, int c) {
  const auto& column = table.column(c);
  const int x = ColumnColumn(c);
  const std::string what = "column " + ColumnKey(c);
  const int n = column.size();
  for (int i = 0; i + 1 < n; ++i)
    if (auto m = TextMismatch(term, i + 3, x, IndexLine(column[i]), 10, what); !m.empty())
      return m;
  if (n > 0)
    if (auto m = CardMismatch(term, n + 2, x, column.back()); !m.empty()) return what + ": " + m;
  // Below the top card, down to the reserve's row: nothing.
  return BlankRows(term, n == 0 ? 3 : n + 9, 16, x, what + " below its top card");
}

std::string LabelMismatch(const pty::PtyTerminal& term, const std::string& key, int row,
                          int column, const std::string& selected) {
  if (auto m = TextMismatch(term, row, column, key, 1, "letter"); !m.empty()) return m;
  const bool lit = key == selected;
  return ColourMismatch(term, row, column, lit ? colour::kWhite : colour::kLightBlue,
                        colour::kBlack, "letter " + key + (lit ? " (chosen)" : ""));
}

}  // namespace

games::nestor::NestorDeal FirstDeal(uint64_t seed) {
  // main() gives its PC a generator built from KORVANE_SEED; a fixed seed ignores the clock,
  // so the n-th reseed of any PC with that generator is the n-th reseed of the run.
  platform::ScriptedConsole console;
  platform::VirtualClock clock;
  platform::Pc pc(console, clock, platform::Generator(seed), platform::GameDirectory{});
  cards::CardContext ctx(pc);
  return games::nestor::DealNestor(ctx);
}

std::string RightClick(int row, int column) {
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\033[<2;" + at + "M" + "\033[<2;" + at + "m";
}

std::string TableMismatch(const pty::PtyTerminal& term, const Nestor& table,
                          const std::string& selected) {
  for (int c = 1; c <= 7; ++c) {
    if (auto m = LabelMismatch(term, ColumnKey(c), kLetterRow, ColumnLetterColumn(c), selected);
        !m.empty())
      return m;
    const bool reversed = table.reversed[c - 1];
    if (auto m = TextMismatch(term, kLetterRow, MarkColumn(c), reversed ? "*" : " ", 1,
                              "mark of column " + ColumnKey(c));
        !m.empty())
      return m;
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
  const std::string title = "NESTOR";
  for (int row = 1; row <= 25; ++row) {
    const int i = row - 5;
    const bool letter = i >= 0 && i % 2 == 0 && i / 2 < int(title.size());
    const std::string expected = letter ? title.substr(std::size_t(i / 2), 1) : " ";
    if (auto m = TextMismatch(term, row, 80, expected, 1, "title"); !m.empty()) return m;
    if (letter)
      if (auto m = ColourMismatch(term, row, 80, colour::kLightMagenta, colour::kBlack, "title");
          !m.empty())
        return m;
  }
  for (int c = 1; c <= 7; ++c)
    if (auto m = ColumnMismatch(term, table, c); !m.empty()) return m;
  for (int r = 1; r <= 3; ++r) {
    const auto& place = table.reserve(r);
    const std::string what = "reserve card " + ReserveKey(r);
    if (place.empty()) {
      if (auto m = BlankRows(term, kReserveRow, kReserveRow + 6, ReserveColumn(r), what + " (removed)");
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
  auto result = Await([&] { return TableMismatch(term(), table, selected).empty(); }, what);
  if (!result) result << "first difference: " << TableMismatch(term(), table, selected);
  return result;
}

::testing::AssertionResult NestorTest::PlayGame(Nestor& dealt) {
  if (auto r = AwaitMainMenu(); !r) return r;
  term().Send("n");
  if (auto r = Await([&] { return GameMenuShown(" Nestor ", 46); }, "Nestor's game menu"); !r)
    return r;
  term().Send("p");
  dealt = FirstDeal(kSeed).table;
  // Each place of the deal sounds its tone first; the silent sink keeps the tones' timing.
  auto result = Await([&] { return TableMismatch(term(), dealt).empty(); }, "the whole deal",
                      std::chrono::seconds(30));
  if (!result) return result << "first difference: " << TableMismatch(term(), dealt);
  return Settle();
}

::testing::AssertionResult NestorTest::AwaitScoreBox(int score, const std::string& rank_title) {
  const auto line = [](const std::string& text) {
    return "│  " + text + std::string(26 - text.size(), ' ') + "│";
  };
  std::string top = "╒[Score]", bottom = "╘";
  for (int i = 0; i < 21; ++i) top += "═";
  for (int i = 0; i < 28; ++i) bottom += "═";
  const std::string rows[5] = {
      top + "╕",
      line("Your Score was " + std::to_string(score) + " out of "),
      line("52.  Which makes you"),
      line(rank_title + "."),
      bottom + "╛",
  };
  return Await(
      [&] {
        for (int i = 0; i < 5; ++i)
          if (term().Text(4 + i, 29, 30) != rows[i]) return false;
        return true;
      },
      "the score box for " + std::to_string(score) + ", " + rank_title);
}

}  // namespace korvane::e2e::nestor
