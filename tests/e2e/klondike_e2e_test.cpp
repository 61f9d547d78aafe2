// Klondike in the real binary: the deal, moves by key and by click, the help screen, and the end
// of a game through the score box back to the main menu.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e/klondike_screen.h"

namespace korvane::e2e::klondike {
namespace {

using namespace games::klondike;
namespace keys = pty::keys;

// Rows 2..8 of the stock and of the discard pile; piles are clicked low in their column, away
// from the corner cells whose colours the checks read.
constexpr int kStockClickRow = 5, kStockClickColumn = 7;
constexpr int kDiscardClickRow = 5, kDiscardClickColumn = 18;
constexpr int kPileClickRow = 23;

// Whether a tableau source's run may go onto a pile, by the rule as the help states it: one
// rank below the pile's last card and of the other colour; only a king fills an empty pile.
bool RunFits(const Klondike& table, int from, int to) {
  const TableauPile& source = table.pile(from);
  const TableauPile& dest = table.pile(to);
  if (source.empty() || from == to) return false;
  const int bottom = source.first_face_up();
  if (dest.empty()) return RankOf(bottom) == 13;
  return IsRedCard(bottom) != IsRedCard(dest.last()) && RankOf(dest.last()) - RankOf(bottom) == 1;
}

// The first pile move the table allows, as (from, to); (0, 0) when there is none.
std::pair<int, int> LegalPileMove(const Klondike& table) {
  for (int from = 1; from <= 7; ++from)
    for (int to = 1; to <= 7; ++to)
      if (RunFits(table, from, to)) return {from, to};
  return {0, 0};
}

// A pair of non-empty piles whose move the rule refuses.
std::pair<int, int> RefusedPileMove(const Klondike& table) {
  for (int from = 1; from <= 7; ++from)
    for (int to = 1; to <= 7; ++to)
      if (from != to && !table.pile(from).empty() && !table.pile(to).empty() &&
          !RunFits(table, from, to))
        return {from, to};
  return {0, 0};
}

// Applies the pile move to the model as well, which must agree that it is legal.
::testing::AssertionResult MovePile(Klondike& table, int from, int to) {
  Selection selection;
  if (!Select(table, Source{From::kPile, from}, selection))
    return ::testing::AssertionFailure() << "pile " << PileKey(from) << " is empty";
  if (!MoveToPile(table, selection, to))
    return ::testing::AssertionFailure()
           << "the rules model refuses " << CardName(selection.run_bottom) << " onto pile "
           << PileKey(to);
  return ::testing::AssertionSuccess();
}

// `count` cells of a row's text from `column` on (the text is UTF-8, a glyph per cell).
std::string Cells(const std::string& row, int column, int count) {
  std::string out;
  int cell = 0;
  for (size_t i = 0; i < row.size(); ++cell) {
    size_t length = 1;
    while (i + length < row.size() && (static_cast<unsigned char>(row[i + length]) & 0xC0) == 0x80)
      ++length;
    if (cell >= column - 1 && cell < column - 1 + count) out += row.substr(i, length);
    i += length;
  }
  return out;
}

bool HasScoreFile(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.rfind("hiscore", 0) == 0) return true;
  }
  return false;
}

class KlondikeE2e : public KlondikeTest {
 protected:
  ::testing::AssertionResult AwaitChosen(const std::string& label) {
    return AwaitMatch([&] { return LabelColourMismatch(term(), label); }, label + " bright white");
  }
  // The stock's top card turned face up in the stock's place, chosen as the source.
  ::testing::AssertionResult AwaitStockChosen(int card) {
    auto result = Await(
        [&] {
          return CardMismatch(term(), kTopRow, kStockColumn, card).empty() &&
                 LabelColourMismatch(term(), "Deck-Q").empty();
        },
        CardName(card) + " face up on the stock, Deck-Q bright white");
    if (!result)
      result << CardMismatch(term(), kTopRow, kStockColumn, card)
             << LabelColourMismatch(term(), "Deck-Q");
    return result;
  }
};

TEST_F(KlondikeE2e, PlayGameDealsSevenPilesAndTheStockOf24) {
  auto& t = Start();
  Klondike dealt;
  ASSERT_TRUE(PlayGame(dealt));
  // PlayGame has compared the screen with the rules model's deal; check the deal itself against
  // the shuffled deck. Row i of the deal gives one card to each of piles i..7 from the top of
  // the deck, so pile p's face-up card is the first card of row p.
  const std::vector<int16_t> deck = FirstShuffle(kSeed);
  ASSERT_EQ(deck.size(), 52u);
  size_t from_top = 0;
  for (int p = 1; p <= 7; ++p) {
    SCOPED_TRACE("pile " + PileKey(p));
    const int face_up = deck[deck.size() - 1 - from_top];
    from_top += static_cast<size_t>(8 - p);
    for (int row = kTableauRow; row < kTableauRow + p - 1; ++row)
      EXPECT_EQ(t.Text(row, PileColumn(p), 10), "┌────────┐") << "row " << row << "\n" << t.Dump();
    const std::string mismatch = CardMismatch(t, kTableauRow + p - 1, PileColumn(p), face_up);
    EXPECT_TRUE(mismatch.empty()) << mismatch << "\n" << t.Dump();
  }
  EXPECT_EQ(t.Text(8, 10, 2), "24");
  EXPECT_EQ(t.Text(kTopRow, kStockColumn, 10), "┌────────┐");
  EXPECT_EQ(t.Text(1, 4, 6), "Deck-Q");
  EXPECT_EQ(t.Text(1, 13, 9), "Discard-X");
  EXPECT_EQ(t.Text(1, 53, 7), "Bases-Z");
  EXPECT_EQ(t.Text(9, 6, 67),
            "A          B          C          D          E          F          G");
  EXPECT_EQ(t.Text(24, 2, 14), "[ Quit - Esc ]");
  EXPECT_EQ(t.Text(25, 2, 12), "[ Help - I ]");
  std::string title;
  for (int row = 3; row <= 17; row += 2) title += t.Text(row, 80, 1);
  EXPECT_EQ(title, "KLONDIKE");
  // The stock holds the other 24 cards: its top card is the 29th from the deck's top.
  t.Send("Q");
  ASSERT_TRUE(AwaitStockChosen(deck[deck.size() - 29]));
}

TEST_F(KlondikeE2e, KeysTurnTheStockAndMoveCardsAsTheRulesAllow) {
  auto& t = Start();
  Klondike table;
  ASSERT_TRUE(PlayGame(table));

  // Q turns the stock's top card face up and chooses it; any key but Esc lays it on the
  // discard pile, and the count goes down.
  t.Send("Q");
  ASSERT_TRUE(AwaitStockChosen(table.stock.back()));
  t.Send("X");
  ASSERT_TRUE(MoveStockToDiscard(table));
  ASSERT_TRUE(AwaitTable(table, "the turned card on the discard pile, 23 in the stock"));
  EXPECT_EQ(t.Text(8, 10, 2), "23");

  // From the discard pile: Q, a pile it does not fit and (unless it is an ace) the bases are
  // refused and keep the choice, so the X after them cancels; the Q after that then chooses
  // the stock. A refused key taken as a move or a cancel ends anywhere else.
  const int discard_top = table.discard.back();
  int misfit = 0;
  for (int p = 7; p >= 1 && !misfit; --p)
    if (!table.pile(p).empty() && (IsRedCard(table.pile(p).last()) == IsRedCard(discard_top) ||
                                   RankOf(table.pile(p).last()) != RankOf(discard_top) + 1))
      misfit = p;
  ASSERT_NE(misfit, 0) << CardName(discard_top) << " fits on every pile";
  t.Send("X");
  ASSERT_TRUE(AwaitChosen("Discard-X"));
  t.Send("Q");
  t.Send(PileKey(misfit));
  if (RankOf(discard_top) != 1) t.Send("Z");
  t.Send("X");
  t.Send("Q");
  ASSERT_TRUE(AwaitStockChosen(table.stock.back()));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(CardMismatch(t, kTopRow, kDiscardColumn, discard_top).empty())
      << CardMismatch(t, kTopRow, kDiscardColumn, discard_top) << "\n"
      << t.Dump();
  // Esc cancels: the turned card stays face up with the count written over it again, and
  // Q chooses the same card once more.
  t.Send(keys::kEsc);
  ASSERT_TRUE(Await([&] { return LabelColourMismatch(t).empty() && t.Text(8, 10, 2) == "23"; },
                    "the labels back in the highlight colour and the count over the turned card"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(t.Text(kTopRow, kStockColumn, 10).rfind(CardName(table.stock.back()), 0), 0u)
      << t.Dump();
  t.Send("Q");
  t.Send("A");  // a pile letter serves as "any key" too
  ASSERT_TRUE(MoveStockToDiscard(table));
  ASSERT_TRUE(AwaitTable(table, "the second card on the discard pile, 22 in the stock"));

  // Pile to pile: a refused move keeps the choice through X and Q as well, the pile's own
  // key cancels it, and then a legal move is made.
  const auto [refused_from, refused_to] = RefusedPileMove(table);
  ASSERT_NE(refused_from, 0);
  const auto [from, to] = LegalPileMove(table);
  ASSERT_NE(from, 0) << "the deal of seed " << kSeed << " allows no move between piles";
  t.Send(PileKey(refused_from));
  ASSERT_TRUE(AwaitChosen(PileKey(refused_from)));
  t.Send(PileKey(refused_to));
  t.Send("X");
  t.Send("Q");
  t.Send(PileKey(refused_from));
  t.Send(PileKey(from));
  t.Send(PileKey(to));
  ASSERT_TRUE(MovePile(table, from, to));
  ASSERT_TRUE(AwaitTable(table, "pile " + PileKey(from) + " moved onto pile " + PileKey(to) +
                                    " and its next card turned up"));
  EXPECT_TRUE(t.running());
}

TEST_F(KlondikeE2e, ClicksStandForTheKeysOfThePlacesClicked) {
  auto& t = Start();
  Klondike table;
  ASSERT_TRUE(PlayGame(table));

  t.Send(pty::MouseClick(kStockClickRow, kStockClickColumn));
  ASSERT_TRUE(AwaitStockChosen(table.stock.back()));
  t.Send(pty::MouseClick(kDiscardClickRow, kDiscardClickColumn));
  ASSERT_TRUE(MoveStockToDiscard(table));
  ASSERT_TRUE(AwaitTable(table, "the clicked card on the discard pile, 23 in the stock"));
  // A click on a pile is "any key" for the stock's card as well.
  t.Send(pty::MouseClick(kStockClickRow, kStockClickColumn));
  ASSERT_TRUE(AwaitStockChosen(table.stock.back()));
  t.Send(pty::MouseClick(kPileClickRow, LetterColumn(4)));
  ASSERT_TRUE(MoveStockToDiscard(table));
  ASSERT_TRUE(AwaitTable(table, "the second card on the discard pile, 22 in the stock"));

  // A second click on the discard pile cancels its choice: the legal move after it is then
  // made from the piles, not tried with the discard pile's card.
  t.Send(pty::MouseClick(kDiscardClickRow, kDiscardClickColumn));
  ASSERT_TRUE(AwaitChosen("Discard-X"));
  t.Send(pty::MouseClick(kDiscardClickRow, kDiscardClickColumn));
  const auto [from, to] = LegalPileMove(table);
  ASSERT_NE(from, 0) << "the deal of seed " << kSeed << " allows no move between piles";
  t.Send(pty::MouseClick(kPileClickRow, LetterColumn(from)));
  t.Send(pty::MouseClick(kPileClickRow, LetterColumn(to)));
  ASSERT_TRUE(MovePile(table, from, to));
  ASSERT_TRUE(AwaitTable(table, "pile " + PileKey(from) + " clicked onto pile " + PileKey(to)));

  // A refused click keeps the choice; a click on the chosen pile's own column cancels it, so
  // the Quit click after that ends the game instead of cancelling.
  const auto [refused_from, refused_to] = RefusedPileMove(table);
  ASSERT_NE(refused_from, 0);
  t.Send(pty::MouseClick(kPileClickRow, LetterColumn(refused_from)));
  ASSERT_TRUE(AwaitChosen(PileKey(refused_from)));
  t.Send(pty::MouseClick(kPileClickRow, LetterColumn(refused_to)));
  t.Send(pty::MouseClick(kPileClickRow, PileColumn(refused_from)));  // the column's first cell
  t.Send(pty::MouseClick(24, 9));                                    // [ Quit - Esc ]
  ASSERT_TRUE(AwaitScoreBox(0, "a Very Bad Player"));
  // The score box waits for a key or a click (here below the main menu's place).
  t.Send(pty::MouseClick(22, 70));
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(BarRows(layout::kMainFirstItem, 6, layout::kMainFrameColumn),
            std::vector<int>{layout::kMainFirstItem})
      << t.Dump();
}

TEST_F(KlondikeE2e, HelpComesAndGoesAndTheGameGoesOnWhereItWas) {
  auto& t = Start();
  Klondike dealt;
  ASSERT_TRUE(PlayGame(dealt));
  const ScreenCells at_rest = CellsOf(t);
  const std::string at_rest_text = t.ScreenText();
  const auto help_shown = [&] {
    return t.Row(1).find("Klondike") != std::string::npos &&
           t.Row(2).find("Seven piles") != std::string::npos && t.Text(3, 80, 1) != "K";
  };

  // The key that dismisses the help is used up: had the Q reached the game, the A after it
  // would lay the stock's card on the discard pile instead of choosing pile A.
  t.Send("I");
  ASSERT_TRUE(Await(help_shown, "Klondike's help screen"));
  t.Send("Q");
  ASSERT_TRUE(AwaitCells(at_rest, "the game screen back exactly after the help"));
  t.Send("A");
  ASSERT_TRUE(AwaitChosen("A"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(t.Text(8, 10, 2), "24") << t.Dump();
  EXPECT_EQ(t.Text(kTopRow, kDiscardColumn, 10), std::string(10, ' '));

  // Help while a source is chosen keeps the choice: an Esc that reached the game would cancel.
  ASSERT_TRUE(Settle());
  const ScreenCells chosen = CellsOf(t);
  t.Send("i");
  ASSERT_TRUE(Await(help_shown, "the help screen while pile A is chosen"));
  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitCells(chosen, "the game with pile A still chosen"));
  t.Send("A");
  ASSERT_TRUE(AwaitCells(at_rest, "the choice cancelled by A again"));

  // The Help text is clicked, and a click dismisses; that click (on pile D) is used up too.
  t.Send(pty::MouseClick(25, 6));
  ASSERT_TRUE(Await(help_shown, "the help screen after a click on its label"));
  t.Send(pty::MouseClick(12, 40));
  ASSERT_TRUE(Await([&] { return t.ScreenText() == at_rest_text; },
                    "the game screen back after the click"));
  t.Send("Q");
  ASSERT_TRUE(AwaitChosen("Deck-Q"));
}

TEST_F(KlondikeE2e, EscEndsTheGameWithTheScoreBoxOverItThenTheMainMenuIsBack) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  const std::string start_menu = t.ScreenText();
  Klondike dealt;
  ASSERT_TRUE(PlayGame(dealt));
  std::vector<std::string> game_rows;
  for (int row = 1; row <= 25; ++row) game_rows.push_back(t.Row(row));

  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitScoreBox(0, "a Very Bad Player"));
  ASSERT_TRUE(Settle());
  // The box covers rows 4..8, columns 29..58 of the game's last screen, which stays around it.
  for (int row = 1; row <= 25; ++row) {
    const std::string& was = game_rows[static_cast<size_t>(row - 1)];
    if (row < 4 || row > 8) {
      EXPECT_EQ(t.Row(row), was) << "row " << row;
    } else {
      EXPECT_EQ(t.Text(row, 1, 28) + t.Text(row, 59, 22), Cells(was, 1, 28) + Cells(was, 59, 22))
          << "row " << row;
    }
  }

  t.Send(" ");
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Await([&] { return t.ScreenText() == start_menu; },
                    "the main menu as at start-up, the bar on Klondike"))
      << RowDiff(start_menu, t.ScreenText());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(BarRows(layout::kMainFirstItem, 6, layout::kMainFrameColumn),
            std::vector<int>{layout::kMainFirstItem});
  // A score of 0 never enters the table.
  EXPECT_FALSE(HasScoreFile(dir().game()));
  EXPECT_FALSE(HasScoreFile(dir().home()));
}

TEST_F(KlondikeE2e, TheStockTurnsOnceThenShowsDoneAndQEndsTheGame) {
  auto& t = Start();
  Klondike table;
  ASSERT_TRUE(PlayGame(table));
  // All 24 cards at once, as type-ahead: Q chooses the top card, X lays it on the discard pile.
  std::string turns;
  while (MoveStockToDiscard(table)) turns += "QX";
  ASSERT_EQ(turns.size(), 48u);
  t.Send(turns);
  ASSERT_TRUE(AwaitTable(table,
                         "the stock used up, \"Done\" in its place, the last card turned "
                         "on the discard pile",
                         std::chrono::seconds(30)));
  EXPECT_EQ(t.Text(5, 5, 4), "Done");
  // No second pass: Q now ends the game.
  t.Send("Q");
  ASSERT_TRUE(AwaitScoreBox(0, "a Very Bad Player"));
  t.Send(keys::kEnter);
  ASSERT_TRUE(AwaitMainMenu());
}

}  // namespace
}  // namespace korvane::e2e::klondike
