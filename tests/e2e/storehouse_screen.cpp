/*
 * Compares the terminal's cells with a table held by the rules model and reports the first
 * difference as text. The mismatch helpers share one convention: an empty string means a match, so
 * callers chain them and return the first non-empty result. The fixture's Await methods use these
 * comparisons as their condition and run them again after a failure to put the difference in the
 * message. The expected deal comes from a second, in-process run with the same seed, which has to
 * make its shuffles in the same order as the game.
 */
#include "e2e/storehouse_screen.h"

#include <chrono>
#include <vector>

#include "cards/card_context.h"
#include "cards/deck.h"
#include "games/storehouse/storehouse_deal.h"
#include "pc/clock.h"
#include "pc/pc.h"
#include "support/scripted_console.h"

namespace korvane::e2e::storehouse {
namespace {

using namespace games::storehouse;

// Takes a string, not a char, because a box-drawing glyph is several bytes in UTF-8.
std::string Repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

const std::string kBlankBox(10, ' ');
const std::string kBackLines[6] = {
    "┌" + Repeat("─", 8) + "┐",
    "│        │",
    "│ Tesvik │",
    "│        │",
    "│   QX   │",
    "│        │",
};

std::string At(int row, int column) {
  return " at row " + std::to_string(row) + ", column " + std::to_string(column);
}

// The width is passed in cells, since the byte length of the expected text is larger when it holds
// box-drawing glyphs.
std::string TextMismatch(const pty::PtyTerminal& term, int row, int column, int cells,
                         const std::string& expected, const std::string& what) {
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

// Looks at ten columns, a card's width, and stops at row 25; a row count of zero or less checks
// nothing and counts as a match.
std::string BlankMismatch(const pty::PtyTerminal& term, int row, int column, int rows,
                          const std::string& what) {
  for (int r = row; r < row + rows && r <= 25; ++r)
    if (auto m = TextMismatch(term, r, column, 10, kBlankBox, what); !m.empty()) return m;
  return "";
}

// A card's top line as a card above it leaves it showing: its index and the frame.
std::string TopLine(int card) {
  // The line must fill ten cells: a ten gives 3 + 6 dashes + 1 corner, another rank 2 + 7 + 1.
  const int cells = RankOf(card) == 10 ? 3 : 2;
  return CardName(card) + Repeat("─", 9 - cells) + "┐";
}

// A top of 0 stands for an empty place, which must then be blank over a card's full seven rows, so
// a card left undrawn-over is noticed.
std::string CardOrBlank(const pty::PtyTerminal& term, int row, int column, int top,
                        const std::string& what) {
  if (top == 0) return BlankMismatch(term, row, column, 7, what + " (empty)");
  if (auto m = CardMismatch(term, row, column, top); !m.empty()) return what + ": " + m;
  return "";
}

// Card i (0 = bottom) of a pile of n at row 10 + i; past ten cards the top card stays at row
// 19 and the cards under it move up a row each, the oldest covered.
int PileRow(int n, int i) {
  // With 12 cards, card 11 is at row 19, card 2 at row 10, and card 1 would be at row 9, so it
  // gives 0, meaning covered.
  const int row = n <= 10 ? 10 + i : 19 - (n - 1 - i);
  return row >= 10 ? row : 0;
}

std::string PileMismatch(const pty::PtyTerminal& term, const Pile& pile, int p) {
  const int column = PileColumn(p);
  const std::string what = "pile " + PileKey(p);
  const int n = pile.size();
  // Sixteen rows from row 10 reach down to row 25, the last one.
  if (n == 0) return BlankMismatch(term, kTableauRow, column, 16, what + " (empty)");
  // The cards under the top one show a single line each; a row of 0 fails the condition and skips
  // a covered card.
  for (int i = 0; i + 1 < n; ++i)
    if (const int row = PileRow(n, i))
      if (auto m = TextMismatch(term, row, column, 10, TopLine(pile[i]),
                                what + ": card " + std::to_string(i + 1) + " " + CardName(pile[i]));
          !m.empty())
        return m;
  // The top card takes seven rows and the rest down to row 25 must be blank: from row 10 that
  // leaves 25 - 10 - 6 = 9 rows, 17 to 25, and from row 19 none.
  const int top_row = PileRow(n, n - 1);
  if (auto m = CardMismatch(term, top_row, column, pile.back()); !m.empty()) return what + ": " + m;
  return BlankMismatch(term, top_row + 7, column, 25 - top_row - 6, what + ": below its top card");
}

std::string StockMismatch(const pty::PtyTerminal& term, const Storehouse& table) {
  if (table.stock.empty()) {
    // Both texts are padded to the full ten cells, so remains of the card back beside "Done" would
    // show as a difference.
    const std::string text = table.redeals_left > 0 ? "Re-Shuffle" : "  Done    ";
    for (int row = kStockRow; row < kStockRow + 7; ++row)
      if (auto m = TextMismatch(term, row, kStockColumn, 10, row == 20 ? text : kBlankBox,
                                "used-up stock");
          !m.empty())
        return m;
    // Column 4 is the third cell of the text, a visible character in both: the hyphen of
    // "Re-Shuffle" and the D of "Done".
    return ColourMismatch(term, 20, 4, colour::kYellow, colour::kBlack, "used-up stock text");
  }
  for (int i = 0; i < 6; ++i)
    if (auto m = TextMismatch(term, kStockRow + i, kStockColumn, 10, kBackLines[i], "stock");
        !m.empty())
      return m;
  // The count from column 10, over the bottom line.
  const std::string count = std::to_string(table.stock.size());
  // The box starts at column 2, so the corner and seven dashes put the count at column 10. Two
  // digits fill the ten cells and cover the right corner; a single digit leaves room for it.
  const std::string bottom = "└" + Repeat("─", 7) + count + (count.size() == 1 ? "┘" : "");
  if (auto m = TextMismatch(term, kStockRow + 6, kStockColumn, 10, bottom, "stock with its count");
      !m.empty())
    return m;
  if (auto m = ColourMismatch(term, kStockRow, kStockColumn, colour::kBlack, colour::kRed, "stock");
      !m.empty())
    return m;
  return ColourMismatch(term, kStockRow + 6, 10, colour::kLightGreen, colour::kRed, "stock count");
}

struct Label {
  std::string text;
  int row, column;
};
// The text check and the colour check both go through this list, so a label added here is covered
// by both.
std::vector<Label> Labels() {
  std::vector<Label> labels = {
      {"Bases-Z", 4, 20}, {"Storehouse-S", 15, 1}, {"Deck-Q", 25, 3}, {"Discard-X", 25, 17}};
  for (int p = 1; p <= 4; ++p) labels.push_back({PileKey(p), kLetterRow, LetterColumn(p)});
  return labels;
}

}  // namespace

// Members are initialised in the order declared: pc is built from console and clock, and ctx from
// pc, so each has to stay below what it uses.
struct SeededRun::Pc {
  explicit Pc(uint64_t seed)
      : pc(console, clock, platform::Generator(seed), platform::GameDirectory{}), ctx(pc) {}
  platform::ScriptedConsole console;
  platform::VirtualClock clock;
  platform::Pc pc;
  cards::CardContext ctx;
};

SeededRun::SeededRun(uint64_t seed) : pc_(std::make_unique<Pc>(seed)) {
  // main() gives its PC a generator built from KORVANE_SEED, which ignores the clock; the
  // game's shuffles are its reseeds in turn.
  cards::ShuffleDeck(pc_->ctx);
  // Deal reads the deck that the shuffle above has just put in order, so the two cannot be
  // swapped.
  dealt_ = Deal(pc_->ctx.deck).table;
}

// Defined here because unique_ptr needs the complete Pc to delete it, and the header only declares
// that type.
SeededRun::~SeededRun() = default;

::testing::AssertionResult SeededRun::Redeal(Storehouse& table) {
  // The generator carries on from the deal and from earlier calls, so one SeededRun has to follow
  // a game through its redeals in order; a new one for the second redeal would give the first
  // again.
  cards::CardContext& ctx = pc_->ctx;
  cards::ReseedFromClock(ctx);
  // The shuffle draws from the generator reseeded just above. A refused redeal has already used up
  // that reseed.
  if (!Apply(table, Move::Redeal(), [&ctx] { return ctx.pc.rng.Rnd(); }))
    return ::testing::AssertionFailure() << "the rules model allows no redeal";
  return ::testing::AssertionSuccess();
}

std::string LabelColourMismatch(const pty::PtyTerminal& term, const std::string& selected) {
  for (const Label& label : Labels()) {
    // An empty name equals none of the labels, so all of them are then expected in light blue.
    const bool chosen = label.text == selected;
    for (int i = 0; i < static_cast<int>(label.text.size()); ++i)
      if (auto m = ColourMismatch(term, label.row, label.column + i,
                                  chosen ? colour::kWhite : colour::kLightBlue, colour::kBlack,
                                  "label " + label.text + (chosen ? " (chosen)" : ""));
          !m.empty())
        return m;
  }
  return "";
}

std::string TableMismatch(const pty::PtyTerminal& term, const Storehouse& table) {
  const Label texts[] = {{"[ Quit-Esc ]", 1, 1}, {"[ Help - I ]", 2, 1}};
  for (const Label& t : texts)
    if (auto m = TextMismatch(term, t.row, t.column, int(t.text.size()), t.text, "text");
        !m.empty())
      return m;
  for (const Label& l : Labels())
    if (auto m = TextMismatch(term, l.row, l.column, int(l.text.size()), l.text, "label");
        !m.empty())
      return m;
  // No label may be highlighted here, so waiting for a table also waits until the last move's
  // choice has been cleared.
  if (auto m = LabelColourMismatch(term); !m.empty()) return m;
  // Not their first cells: the mouse pointer starts on the top-left cell, shown inverted.
  if (auto m = ColourMismatch(term, 1, 3, colour::kYellow, colour::kBlack, "Quit text"); !m.empty())
    return m;
  if (auto m = ColourMismatch(term, 2, 3, colour::kWhite, colour::kBlack, "Help text"); !m.empty())
    return m;
  // The title down the last column, a letter on every other row from row 1.
  const std::string title = "STOREHOUSE";
  for (int row = 1; row <= 25; ++row) {
    // Row 1 gives index 0, row 3 index 1 and row 19 index 9, the final E; row 21 would give 10,
    // past the end, so it must be blank like the even rows.
    const bool letter = row % 2 == 1 && row / 2 < static_cast<int>(title.size());
    const std::string expected = letter ? title.substr(static_cast<size_t>(row / 2), 1) : " ";
    if (auto m = TextMismatch(term, row, 80, 1, expected, "title"); !m.empty()) return m;
    if (letter)
      if (auto m = ColourMismatch(term, row, 80, colour::kLightMagenta, colour::kBlack, "title");
          !m.empty())
        return m;
  }
  // back() may not be called on an empty pile, so emptiness is tested first and passed on as 0.
  for (int s = 1; s <= 4; ++s)
    if (auto m = CardOrBlank(term, kBaseRow, BaseColumn(s),
                             table.base(s).empty() ? 0 : table.base(s).back(),
                             "base " + std::to_string(s));
        !m.empty())
      return m;
  if (auto m = CardOrBlank(term, kStorehouseRow, kStorehouseColumn,
                           table.storehouse.empty() ? 0 : table.storehouse.back(), "storehouse");
      !m.empty())
    return m;
  for (int p = 1; p <= 4; ++p)
    if (auto m = PileMismatch(term, table.pile(p), p); !m.empty()) return m;
  if (auto m = StockMismatch(term, table); !m.empty()) return m;
  return CardOrBlank(term, kDiscardRow, kDiscardColumn,
                     table.discard.empty() ? 0 : table.discard.back(), "discard pile");
}

::testing::AssertionResult StorehouseTest::AwaitTable(const Storehouse& table,
                                                      const std::string& what,
                                                      pty::Millis timeout) {
  auto result = Await([&] { return TableMismatch(term(), table).empty(); }, what, timeout);
  // This compares the screen anew after the wait, so the difference named is the one present now,
  // not one seen during the wait.
  if (!result) result << "first difference: " << TableMismatch(term(), table);
  return result;
}

::testing::AssertionResult StorehouseTest::AwaitChosen(const std::string& selected) {
  // With an empty name this waits until no label is highlighted, which is how a test sees that a
  // choice was cancelled.
  auto result = Await([&] { return LabelColourMismatch(term(), selected).empty(); },
                      selected + " bright white");
  if (!result) result << LabelColourMismatch(term(), selected);
  return result;
}

::testing::AssertionResult StorehouseTest::AwaitStockChosen(int card) {
  // AwaitTable cannot serve here: it expects the card back on the stock and no label chosen. Both
  // checks sit in one condition so that they have to hold together.
  auto result = Await(
      [&] {
        return CardMismatch(term(), kStockRow, kStockColumn, card).empty() &&
               LabelColourMismatch(term(), "Deck-Q").empty();
      },
      CardName(card) + " face up on the stock, Deck-Q bright white");
  if (!result)
    result << CardMismatch(term(), kStockRow, kStockColumn, card)
           << LabelColourMismatch(term(), "Deck-Q");
  return result;
}

::testing::AssertionResult StorehouseTest::PlayGame(Storehouse& dealt) {
  // Each key is sent once the screen that takes it is up, so S goes to the main menu and p to the
  // game menu.
  if (auto r = AwaitMainMenu(); !r) return r;
  term().Send("S");
  if (auto r = Await([&] { return GameMenuShown(" Storehouse ", 44); }, "Storehouse's game menu");
      !r)
    return r;
  term().Send("p");
  // The temporary run lives until the end of this statement, long enough for its table to be
  // copied. A test that needs redeals keeps a SeededRun of its own with the same seed.
  dealt = SeededRun(kSeed).dealt();
  if (auto r = AwaitTable(dealt, "the whole deal", std::chrono::seconds(30)); !r) return r;
  return Settle();
}

}  // namespace korvane::e2e::storehouse
