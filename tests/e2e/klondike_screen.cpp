#include "e2e/klondike_screen.h"

#include <chrono>

#include "cards/card_context.h"
#include "cards/deck.h"
#include "platform/clock.h"
#include "platform/pc.h"
#include "platform/scripted_console.h"

namespace korvane::e2e::klondike {
namespace {

using namespace games::klondike;

std::string Repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

const std::string kHorizontal = "─";
const std::string kSide = "│";
const std::string kBlankBox(10, ' ');
const std::string kBackTop = "┌" + Repeat(kHorizontal, 8) + "┐";
const std::string kBackBottom = "└" + Repeat(kHorizontal, 8) + "┘";
// The card back's inner lines: the emblem "", "Tesvik", "", "  QX  ", "" from its third cell.
const std::string kBackMiddle[5] = {
    kSide + "        " + kSide, kSide + " Tesvik " + kSide, kSide + "        " + kSide,
    kSide + "   QX   " + kSide, kSide + "        " + kSide,
};

const char* const kSuitGlyphs[4] = {"♣", "♦", "♥", "♠"};
const char* const kRankTexts[14] = {"",  "A", "2", "3",  "4", "5", "6",
                                    "7", "8", "9", "10", "J", "Q", "K"};

int SuitOf(int card) { return (card - 1) / 13; }
int IndexCells(int card) { return RankOf(card) == 10 ? 3 : 2; }

std::string TopLine(int card) {
  return CardName(card) + Repeat(kHorizontal, 9 - IndexCells(card)) + "┐";
}
std::string BottomLine(int card) {
  return "└" + Repeat(kHorizontal, 9 - IndexCells(card)) + kSuitGlyphs[SuitOf(card)] +
         kRankTexts[RankOf(card)];
}

std::string At(int row, int column) {
  return " at row " + std::to_string(row) + ", column " + std::to_string(column);
}

// The text of `cells` cells at (row, column), or a description of how it differs.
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

std::string BlankBoxMismatch(const pty::PtyTerminal& term, int row, int column, int rows,
                             const std::string& what) {
  for (int r = row; r < row + rows; ++r)
    if (auto m = TextMismatch(term, r, column, 10, kBlankBox, what); !m.empty()) return m;
  return "";
}

// A card back whose bottom line carries `count` (the stock), or none when count is empty.
std::string BackMismatch(const pty::PtyTerminal& term, int row, int column,
                         const std::string& count = "") {
  if (auto m = TextMismatch(term, row, column, 10, kBackTop, "card back"); !m.empty()) return m;
  for (int i = 0; i < 5; ++i)
    if (auto m = TextMismatch(term, row + 1 + i, column, 10, kBackMiddle[i], "card back");
        !m.empty())
      return m;
  const int n = static_cast<int>(count.size());
  const std::string bottom = count.empty() ? kBackBottom : "└" + Repeat(kHorizontal, 9 - n) + count;
  if (auto m = TextMismatch(term, row + 6, column, 10, bottom, "bottom of the card back");
      !m.empty())
    return m;
  if (auto m = ColourMismatch(term, row, column, colour::kBlack, colour::kRed, "card back");
      !m.empty())
    return m;
  if (auto m = ColourMismatch(term, row + 2, column + 2, colour::kYellow, colour::kRed, "emblem");
      !m.empty())
    return m;
  for (int i = 0; i < n; ++i)
    if (auto m = ColourMismatch(term, row + 6, column + 10 - n + i, colour::kLightGreen,
                                colour::kRed, "stock count");
        !m.empty())
      return m;
  return "";
}

std::string PileMismatch(const pty::PtyTerminal& term, const TableauPile& pile, int p) {
  const int column = PileColumn(p);
  const std::string what = "pile " + PileKey(p);
  const int last_row_shown = 23;
  if (pile.empty())
    return BlankBoxMismatch(term, kTableauRow, column, last_row_shown - kTableauRow + 1,
                            what + " (empty)");
  const int f = pile.face_down();
  for (int i = 0; i < f; ++i)
    if (auto m = TextMismatch(term, kTableauRow + i, column, 10, kBackTop,
                              what + ": face-down card " + std::to_string(i + 1));
        !m.empty())
      return m;
  if (f > 0)
    if (auto m = ColourMismatch(term, kTableauRow, column, colour::kBlack, colour::kRed,
                                what + ": card back");
        !m.empty())
      return m;
  int last_row = kTableauRow + f;
  if (pile.face_up >= 2) {
    if (auto m = TextMismatch(term, last_row, column, 10, TopLine(pile.first_face_up()),
                              what + ": first face-up card " + CardName(pile.first_face_up()));
        !m.empty())
      return m;
    ++last_row;
  }
  if (auto m = CardMismatch(term, last_row, column, pile.last()); !m.empty())
    return what + ": " + m;
  if (last_row + 7 <= last_row_shown)
    return BlankBoxMismatch(term, last_row + 7, column, last_row_shown - last_row - 6,
                            what + ": below its last card");
  return "";
}

}  // namespace

std::vector<int16_t> FirstShuffle(uint64_t seed) {
  // main() gives its PC a generator built from KORVANE_SEED; a fixed seed ignores the clock,
  // so the n-th shuffle of any PC with that generator is the n-th shuffle of the run.
  platform::ScriptedConsole console;
  platform::VirtualClock clock;
  platform::Pc pc(console, clock, platform::Generator(seed), platform::GameDirectory{});
  cards::CardContext ctx(pc);
  cards::ShuffleDeck(ctx);
  return std::vector<int16_t>(ctx.deck.begin() + 1, ctx.deck.begin() + 1 + ctx.cards_left);
}

Klondike FirstDeal(uint64_t seed) {
  const std::vector<int16_t> deck = FirstShuffle(seed);
  Klondike table = FromDeck(deck);
  Deal(table);
  return table;
}

int RankOf(int card) { return (card - 1) % 13 + 1; }

bool IsRedCard(int card) { return SuitOf(card) == 1 || SuitOf(card) == 2; }

std::string CardName(int card) {
  if (card < 1 || card > 52) return "card " + std::to_string(card);
  return std::string(kRankTexts[RankOf(card)]) + kSuitGlyphs[SuitOf(card)];
}

std::string CardMismatch(const pty::PtyTerminal& term, int row, int column, int card) {
  const std::string what = CardName(card);
  if (auto m = TextMismatch(term, row, column, 10, TopLine(card), what + " top"); !m.empty())
    return m;
  // Number cards show one pip per rank; the court pictures hold no suit glyph.
  const int rank = RankOf(card);
  const std::string suit = kSuitGlyphs[SuitOf(card)];
  int pips = 0;
  for (int r = row + 1; r <= row + 5; ++r) {
    if (term.Text(r, column, 1) != kSide || term.Text(r, column + 9, 1) != kSide)
      return what + " side frame" + At(r, column) + ": shown |" + term.Text(r, column, 10) + "|";
    for (int c = column + 1; c <= column + 8; ++c) pips += term.Text(r, c, 1) == suit;
  }
  const int expected_pips = rank <= 10 ? rank : 0;
  if (pips != expected_pips)
    return what + At(row, column) + ": " + std::to_string(pips) + " suit glyphs inside, expected " +
           std::to_string(expected_pips);
  if (auto m = TextMismatch(term, row + 6, column, 10, BottomLine(card), what + " bottom");
      !m.empty())
    return m;
  const pty::Colour& ink = IsRedCard(card) ? colour::kRed : colour::kBlack;
  if (auto m = ColourMismatch(term, row, column, ink, colour::kLightGrey, what); !m.empty())
    return m;
  return ColourMismatch(term, row + 6, column + 9, ink, colour::kLightGrey, what);
}

std::string LabelColourMismatch(const pty::PtyTerminal& term, const std::string& selected) {
  struct Label {
    std::string name;
    int row, column;
  };
  std::vector<Label> labels = {
      {"Deck-Q", kLabelRow, 4}, {"Discard-X", kLabelRow, 13}, {"Bases-Z", kLabelRow, 53}};
  for (int p = 1; p <= 7; ++p) labels.push_back({PileKey(p), kLetterRow, LetterColumn(p)});
  for (const Label& label : labels) {
    const bool chosen = label.name == selected;
    for (int i = 0; i < static_cast<int>(label.name.size()); ++i) {
      if (auto m = ColourMismatch(term, label.row, label.column + i,
                                  chosen ? colour::kWhite : colour::kLightBlue, colour::kBlack,
                                  "label " + label.name + (chosen ? " (chosen)" : ""));
          !m.empty())
        return m;
    }
  }
  return "";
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
  for (const auto& t : texts) {
    const std::string text = t.text;
    if (auto m = TextMismatch(term, t.row, t.column, static_cast<int>(text.size()), text, "text");
        !m.empty())
      return m;
  }
  if (auto m = LabelColourMismatch(term); !m.empty()) return m;
  if (auto m = ColourMismatch(term, 24, 2, colour::kYellow, colour::kBlack, "Quit text");
      !m.empty())
    return m;
  if (auto m = ColourMismatch(term, 25, 2, colour::kWhite, colour::kBlack, "Help text"); !m.empty())
    return m;
  // The title down the last column, a letter on every other row from row 3.
  const std::string title = "KLONDIKE";
  for (int row = 1; row <= 25; ++row) {
    const int i = row - 3;
    const bool letter = i >= 0 && i % 2 == 0 && i / 2 < static_cast<int>(title.size());
    const std::string expected = letter ? title.substr(static_cast<size_t>(i / 2), 1) : " ";
    if (auto m = TextMismatch(term, row, 80, 1, expected, "title"); !m.empty()) return m;
    if (letter)
      if (auto m = ColourMismatch(term, row, 80, colour::kLightMagenta, colour::kBlack, "title");
          !m.empty())
        return m;
  }

  if (!table.stock.empty()) {
    if (auto m = BackMismatch(term, kTopRow, kStockColumn, std::to_string(table.stock.size()));
        !m.empty())
      return "stock: " + m;
  } else {
    for (int row = kTopRow; row < kTopRow + 7; ++row) {
      const std::string expected = row == 5 ? "   Done   " : kBlankBox;
      if (auto m = TextMismatch(term, row, kStockColumn, 10, expected, "used-up stock"); !m.empty())
        return m;
    }
    if (auto m = ColourMismatch(term, 5, 5, colour::kYellow, colour::kBlack, "Done"); !m.empty())
      return m;
  }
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
  auto result = Await([&] { return TableMismatch(term(), table).empty(); }, what, timeout);
  if (!result) result << "first difference: " << TableMismatch(term(), table);
  return result;
}

::testing::AssertionResult KlondikeTest::PlayGame(Klondike& dealt) {
  if (auto r = AwaitMainMenu(); !r) return r;
  term().Send(pty::keys::kEnter);
  if (auto r = Await([&] { return GameMenuShown(" Klondike ", 44); }, "Klondike's game menu"); !r)
    return r;
  term().Send("p");
  dealt = FirstDeal(kSeed);
  // Each card of the deal sounds its tone first; the silent sink keeps the tones' timing.
  if (auto r = AwaitTable(dealt, "the whole deal", std::chrono::seconds(30)); !r) return r;
  return Settle();
}

::testing::AssertionResult KlondikeTest::AwaitScoreBox(int score, const std::string& rank_title) {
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
  auto result = Await(
      [&] {
        for (int i = 0; i < 5; ++i)
          if (term().Text(4 + i, 29, 30) != rows[i]) return false;
        return true;
      },
      "the score box for " + std::to_string(score) + ", " + rank_title);
  if (!result) return result;
  if (auto m = ColourMismatch(term(), 4, 29, colour::kWhite, colour::kBlue, "score box frame");
      !m.empty())
    return ::testing::AssertionFailure() << m << "\n" << term().Dump();
  if (auto m = ColourMismatch(term(), 5, 32, colour::kLightMagenta, colour::kBlue, "score text");
      !m.empty())
    return ::testing::AssertionFailure() << m << "\n" << term().Dump();
  return ::testing::AssertionSuccess();
}

}  // namespace korvane::e2e::klondike
