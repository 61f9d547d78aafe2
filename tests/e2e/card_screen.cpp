/*
 * Checks cards, labels, titles and the score box on the terminal cell by cell, and works out the
 * deck that a seed gives. The larger checks are built from TextMismatch and ColourMismatch and
 * stop at the first difference, whose text goes up unchanged or with a prefix. Expected lines are
 * put together from UTF-8 glyphs, so widths are counted in cells and not in bytes. CardGameTest
 * turns such checks into waits, and its calls follow the program's order: the game menu, the deal,
 * then the score box.
 */
#include "e2e/card_screen.h"

#include "cards/deck.h"
#include "support/seeded_pc.h"

namespace korvane::e2e {
namespace {

// These two must stay above kBackTop, kBackMiddle and kBackBottom, which are built from them at
// start-up in order of definition.
const std::string kHorizontal = "─";
const std::string kSide = "│";

const char* const kSuitGlyphs[4] = {"♣", "♦", "♥", "♠"};
const char* const kRankTexts[14] = {"",  "A", "2", "3",  "4", "5", "6",
                                    "7", "8", "9", "10", "J", "Q", "K"};

// Taking 1 off first keeps each king with its suit: card 13 gives 12 / 13 = 0, card 14 gives 13 /
// 13 = 1.
int SuitOf(int card) { return (card - 1) / 13; }

// The line glyphs make up for the width of the index, so the line is always ten cells: 1 + 7 + 2
// for most ranks, 1 + 6 + 3 for a ten.
std::string BottomLine(int card) {
  return "└" + Repeat(kHorizontal, 9 - IndexCells(card)) + kSuitGlyphs[SuitOf(card)] +
         kRankTexts[RankOf(card)];
}

std::string At(int row, int column) {
  return " at row " + std::to_string(row) + ", column " + std::to_string(column);
}

// Walks the whole of column 80, so a stray character between, above or below the letters is a
// difference too. With first_row 5, "CASTLE" has its letters on rows 5, 7, 9, 11, 13 and 15.
std::string Title(const pty::PtyTerminal& term, const std::string& title, int first_row,
                  bool with_colour) {
  for (int row = 1; row <= 25; ++row) {
    const int i = row - first_row;
    const bool letter = i >= 0 && i % 2 == 0 && i / 2 < static_cast<int>(title.size());
    const std::string expected = letter ? title.substr(static_cast<size_t>(i / 2), 1) : " ";
    if (auto m = TextMismatch(term, row, 80, expected, 1, "title"); !m.empty()) return m;
    if (letter && with_colour)
      if (auto m = ColourMismatch(term, row, 80, colour::kLightMagenta, colour::kBlack, "title");
          !m.empty())
        return m;
  }
  return "";
}

}  // namespace

// These strings are built at start-up, so the initialiser of a global in another source file must
// not rely on them; code run from a test can.
const std::string kBackTop = "┌" + Repeat(kHorizontal, 8) + "┐";
const std::string kBackMiddle[5] = {
    kSide + "        " + kSide, kSide + " Tesvik " + kSide, kSide + "        " + kSide,
    kSide + "   QX   " + kSide, kSide + "        " + kSide,
};
const std::string kBackBottom = "└" + Repeat(kHorizontal, 8) + "┘";

std::vector<int16_t> FirstShuffle(uint64_t seed) {
  testing::SeededPc machine(seed);
  cards::ShuffleDeck(machine.ctx);
  // Slot 0 of the deck holds no card, so the copy starts at slot 1 and takes cards_left cards.
  return std::vector<int16_t>(machine.ctx.deck.begin() + 1,
                              machine.ctx.deck.begin() + 1 + machine.ctx.cards_left);
}

std::array<int16_t, 53> FirstDeck(uint64_t seed) {
  const std::vector<int16_t> shuffled = FirstShuffle(seed);
  std::array<int16_t, 53> deck{};
  // Moves each card up by one to the 1-based slots; slot 0 stays 0, and so would the last slots if
  // the shuffle gave fewer than 52 cards.
  for (size_t i = 0; i < shuffled.size() && i < 52; ++i) deck[i + 1] = shuffled[i];
  return deck;
}

int RankOf(int card) { return (card - 1) % 13 + 1; }

bool IsRedCard(int card) { return SuitOf(card) == 1 || SuitOf(card) == 2; }

std::string CardName(int card) {
  // A code out of range would index past the suit or rank texts, so it is named by its number,
  // which keeps it readable in a failure message.
  if (card < 1 || card > 52) return "card " + std::to_string(card);
  return std::string(kRankTexts[RankOf(card)]) + kSuitGlyphs[SuitOf(card)];
}

int IndexCells(int card) { return RankOf(card) == 10 ? 3 : 2; }

std::string TopLine(int card) {
  return CardName(card) + Repeat(kHorizontal, 9 - IndexCells(card)) + "┐";
}

std::string Repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

std::string TextMismatch(const pty::PtyTerminal& term, int row, int column,
                         const std::string& expected, int cells, const std::string& what) {
  const std::string actual = term.Text(row, column, cells);
  if (actual == expected) return "";
  return what + At(row, column) + ": expected |" + expected + "|, shown |" + actual + "|";
}

std::string TextMismatch(const pty::PtyTerminal& term, int row, int column,
                         const std::string& ascii, const std::string& what) {
  // The byte count serves as the cell count here, which holds for ASCII only; text with suit or
  // frame glyphs needs the form with an explicit width.
  return TextMismatch(term, row, column, ascii, static_cast<int>(ascii.size()), what);
}

std::string ColourMismatch(const pty::PtyTerminal& term, int row, int column, const pty::Colour& fg,
                           const pty::Colour& bg, const std::string& what) {
  const pty::CellInfo cell = term.Cell(row, column);
  if (cell.fg == fg && cell.bg == bg) return "";
  return what + At(row, column) + ": expected fg " + fg.ToString() + " bg " + bg.ToString() +
         ", shown fg " + cell.fg.ToString() + " bg " + cell.bg.ToString();
}

std::string BlankBoxMismatch(const pty::PtyTerminal& term, int row, int column, int rows,
                             const std::string& what) {
  for (int r = row; r < row + rows; ++r)
    if (auto m = TextMismatch(term, r, column, kBlankBox, 10, what); !m.empty()) return m;
  return "";
}

// The card must be 1 to 52, as its code indexes the suit table directly. Card 23 is rank 22 % 13 +
// 1 = 10 of suit 22 / 13 = 1, so ten diamonds are expected inside the frame and red ink.
std::string CardMismatch(const pty::PtyTerminal& term, int row, int column, int card) {
  const std::string what = CardName(card);
  if (auto m = TextMismatch(term, row, column, TopLine(card), 10, what + " top"); !m.empty())
    return m;
  // Number cards show one pip per rank; the court pictures hold no suit glyph.
  const int rank = RankOf(card);
  const std::string suit = kSuitGlyphs[SuitOf(card)];
  int pips = 0;
  for (int r = row + 1; r <= row + 5; ++r) {
    if (term.Text(r, column, 1) != kSide || term.Text(r, column + 9, 1) != kSide)
      return what + " side frame" + At(r, column) + ": shown |" + term.Text(r, column, 10) + "|";
    // Looks at the 8 by 5 cells inside the frame, which leaves out the suit glyphs of the two
    // indexes. Only the number of pips counts, not where they stand.
    for (int c = column + 1; c <= column + 8; ++c) pips += term.Text(r, c, 1) == suit;
  }
  const int expected_pips = rank <= 10 ? rank : 0;
  if (pips != expected_pips)
    return what + At(row, column) + ": " + std::to_string(pips) + " suit glyphs inside, expected " +
           std::to_string(expected_pips);
  if (auto m = TextMismatch(term, row + 6, column, BottomLine(card), 10, what + " bottom");
      !m.empty())
    return m;
  // The ink is sampled at two opposite corners, the first cell of the top index and the last cell
  // of the bottom one.
  const pty::Colour& ink = IsRedCard(card) ? colour::kRed : colour::kBlack;
  if (auto m = ColourMismatch(term, row, column, ink, colour::kLightGrey, what); !m.empty())
    return m;
  return ColourMismatch(term, row + 6, column + 9, ink, colour::kLightGrey, what);
}

std::string HighlightMismatch(const pty::PtyTerminal& term, const Label& label,
                              const std::string& selected) {
  const bool chosen = label.name == selected;
  // Goes by the length of the name, so names must be ASCII. Blanks inside a name are checked for
  // colour as well, and the letters themselves are not compared.
  for (int i = 0; i < static_cast<int>(label.name.size()); ++i)
    if (auto m = ColourMismatch(term, label.row, label.column + i,
                                chosen ? colour::kWhite : colour::kLightBlue, colour::kBlack,
                                "label " + label.name + (chosen ? " (chosen)" : ""));
        !m.empty())
      return m;
  return "";
}

std::string HighlightMismatch(const pty::PtyTerminal& term, const std::vector<Label>& labels,
                              const std::string& selected) {
  for (const Label& label : labels)
    if (auto m = HighlightMismatch(term, label, selected); !m.empty()) return m;
  return "";
}

std::string TitleMismatch(const pty::PtyTerminal& term, const std::string& title, int first_row) {
  return Title(term, title, first_row, true);
}

std::string TitleTextMismatch(const pty::PtyTerminal& term, const std::string& title,
                              int first_row) {
  return Title(term, title, first_row, false);
}

bool ScoreBoxShown(const pty::PtyTerminal& term, int score, const std::string& rank_title) {
  const auto line = [](const std::string& text) {
    // The text may be at most 26 characters long, because the subtraction is unsigned and would
    // wrap round. The row is then 1 + 2 + 26 + 1 = 30 cells, the width read below.
    return "│  " + text + std::string(26 - text.size(), ' ') + "│";
  };
  const std::string rows[5] = {
      "╒[Score]" + Repeat("═", 21) + "╕",
      line("Your Score was " + std::to_string(score) + " out of "),
      line("52.  Which makes you"),
      line(rank_title + "."),
      "╘" + Repeat("═", 28) + "╛",
  };
  for (int i = 0; i < 5; ++i)
    if (term.Text(4 + i, 29, 30) != rows[i]) return false;
  return true;
}

std::string RightClick(int row, int column) {
  // The report puts the column before the row, the reverse of the parameters: row 24, column 58
  // becomes "58;24". Button code 2 is the right button, and the final M or m tells press from
  // release.
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\033[<2;" + at + "M" + "\033[<2;" + at + "m";
}

::testing::AssertionResult CardGameTest::OpenGameMenu(std::string_view hot_key,
                                                      const std::string& name, int title_column) {
  // The key is sent only once the main menu is up, so that no earlier screen takes it.
  if (auto r = AwaitMainMenu(); !r) return r;
  term().Send(hot_key);
  return Await([&] { return GameMenuShown(" " + name + " ", title_column); },
               name + "'s game menu");
}

::testing::AssertionResult CardGameTest::PlayDeal(const std::function<std::string()>& mismatch,
                                                  pty::Millis timeout) {
  term().Send("p");
  if (auto r = AwaitMatch(mismatch, "the whole deal", timeout); !r) return r;
  // A matching screen may still be followed by output, so the wait for rest comes before the test
  // sends its next key.
  return Settle();
}

::testing::AssertionResult CardGameTest::AwaitMatch(const std::function<std::string()>& mismatch,
                                                    const std::string& what,
                                                    pty::Millis timeout) {
  auto result = Await([&] { return mismatch().empty(); }, what, timeout);
  // The check is run afresh for the message, so it describes the screen after the timeout, and the
  // text is empty if the screen has come right by then.
  if (!result) result << "first difference: " << mismatch();
  return result;
}

::testing::AssertionResult CardGameTest::AwaitScoreBox(int score, const std::string& rank_title) {
  // ScoreBoxShown gives only yes or no, so a failure here names no first difference.
  return Await([&] { return ScoreBoxShown(term(), score, rank_title); },
               "the score box for " + std::to_string(score) + ", " + rank_title);
}

}  // namespace korvane::e2e
