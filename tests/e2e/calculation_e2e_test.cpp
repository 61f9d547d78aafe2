// Calculation in the real binary: the deal, moves by key and by click, a reversal by Ctrl+A and
// by a right click, a refused move, and the end of a game through the score box and the name
// entry back to the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/calculation_screen.h"

namespace korvane::e2e::calculation {
namespace {

using namespace games::calculation;
namespace keys = pty::keys;

// Cells to click: the stock low in its box, a pile low in its columns, a foundation's middle.
constexpr int kStockClickRow = 20, kStockClickColumn = 5;
constexpr int kPileClickRow = 24;
constexpr int FoundationClickColumn(int k) { return 11 * k - 5; }

// The first move onto a foundation the table allows, or none.
bool FoundationMove(const Calculation& table, Move& move) {
  for (const Move& m : LegalMoves(table))
    if (m.kind == MoveKind::kToFoundation) return move = m, true;
  return false;
}

class CalculationE2e : public CalculationTest {
 protected:
  // The stock's top card face up in its place, chosen.
  ::testing::AssertionResult AwaitStockChosen(const Calculation& table) {
    const int card = table.stock.back();
    auto result = Await(
        [&] {
          return CardMismatch(term(), kStockRow, kStockColumn, card).empty() &&
                 LabelColourMismatch(term(), "Deck-Q").empty();
        },
        CardName(card) + " face up on the stock, Deck-Q bright white");
    if (!result) result << CardMismatch(term(), kStockRow, kStockColumn, card);
    return result;
  }
  // Makes a move by keys, the model alongside, and waits for the table it leaves.
  ::testing::AssertionResult MoveByKeys(Calculation& table, const Move& move) {
    const std::string source = move.source == kStock ? "Q" : PileKey(move.source);
    const std::string target = move.kind == MoveKind::kToPile ? PileKey(move.target)
                                                              : FoundationKey(move.target);
    if (!Apply(table, move)) return ::testing::AssertionFailure() << "the model refuses it";
    term().Send(source + target);
    return AwaitTable(table, source + " then " + target);
  }
};

TEST_F(CalculationE2e, PlayGameDealsTheAceTwoThreeAndFourAndTheStockOf48) {
  auto& t = Start();
  Calculation dealt;
  ASSERT_TRUE(PlayGame(dealt));  // the screen shows the model's deal of the run's shuffle
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(RankOf(dealt.foundation(k).back()), k);
  EXPECT_EQ(t.Text(9, 1, 42), "Next -  2  Next -  4  Next -  6  Next -  8");
  EXPECT_EQ(t.Text(22, 1, 10), "└──────48┘");
  std::string title;
  for (int row = 1; row <= 21; row += 2) title += t.Text(row, 80, 1);
  EXPECT_EQ(title, "CALCULATION");
  // The stock is what the shuffle left in deck(1..48): Q shows its top card; a turned card
  // cannot go back, so Esc lays it on pile A.
  t.Send("Q");
  ASSERT_TRUE(AwaitStockChosen(dealt));
  t.Send(keys::kEsc);
  ASSERT_TRUE(Apply(dealt, ToPile(1)));
  ASSERT_TRUE(AwaitTable(dealt, "the turned card on pile A, 47 in the stock"));
  EXPECT_EQ(t.Text(22, 1, 10), "└──────47┘");
}

TEST_F(CalculationE2e, KeysPlayTheStockAndThePilesAndCtrlAReversesPileA) {
  auto& t = Start();
  Calculation table;
  ASSERT_TRUE(PlayGame(table));

  // Cards onto the foundations where the model finds a move, else from the stock onto the
  // piles in turn, until two have gone up and pile A holds two cards or more.
  int to_foundations = 0;
  for (int turn = 0; turn < 48 && (to_foundations < 2 || table.pile(1).size() < 2); ++turn) {
    Move move;
    if (FoundationMove(table, move)) {
      ++to_foundations;
    } else {
      ASSERT_FALSE(table.stock.empty()) << "no move left by turn " << turn;
      move = ToPile(turn % 3 + 1);
    }
    ASSERT_TRUE(MoveByKeys(table, move)) << "turn " << turn;
  }
  ASSERT_EQ(to_foundations, 2);

  // Ctrl+A, as the raw control character: pile A turned over, its old bottom card in hand.
  t.Send("\x01");
  ASSERT_TRUE(Apply(table, Reverse(1)));
  ASSERT_TRUE(AwaitChosen("A"));
  ASSERT_TRUE(Await([&] { return CardMismatch(t, 3 + table.pile(1).size(), PileColumn(1),
                                              table.pile(1).back()).empty(); },
                    "pile A reversed"));
  // A foundation that needs another rank refuses it and the choice stays; Q and D do nothing;
  // A again puts it back. Had any of them moved the card, the table would differ.
  int misfit = 1;
  while (FitsOnFoundation(table, misfit, table.pile(1).back())) ++misfit;
  ASSERT_LE(misfit, 4);
  t.Send(FoundationKey(misfit) + "QDA");
  ASSERT_TRUE(AwaitTable(table, "pile A reversed, the choice cancelled"));
  EXPECT_TRUE(t.running());
}

TEST_F(CalculationE2e, ClicksStandForTheKeysAndARightClickReversesAPile) {
  auto& t = Start();
  Calculation table;
  ASSERT_TRUE(PlayGame(table));

  // Two stock cards onto pile B by clicks.
  for (int i = 0; i < 2; ++i) {
    t.Send(pty::MouseClick(kStockClickRow, kStockClickColumn));
    ASSERT_TRUE(AwaitStockChosen(table));
    t.Send(pty::MouseClick(kPileClickRow, PileLetterColumn(2)));
    ASSERT_TRUE(Apply(table, ToPile(2)));
    ASSERT_TRUE(AwaitTable(table, "a clicked card on pile B"));
  }
  // A right click on B reverses it and takes the new top card in hand; a click on B puts it
  // back.
  t.Send(RightClick(kPileClickRow, PileColumn(2) + 2));
  ASSERT_TRUE(Apply(table, Reverse(2)));
  ASSERT_TRUE(AwaitChosen("B"));
  t.Send(pty::MouseClick(10, PileColumn(2) + 5));
  ASSERT_TRUE(AwaitTable(table, "pile B reversed by a right click"));

  // A card onto a foundation by clicks, once the stock gives one.
  Move move;
  for (int turn = 0; !FoundationMove(table, move); ++turn) {
    ASSERT_LT(turn, 40) << "no card for a foundation";
    t.Send(pty::MouseClick(kStockClickRow, kStockClickColumn));
    t.Send(pty::MouseClick(kPileClickRow, PileLetterColumn(3)));
    ASSERT_TRUE(Apply(table, ToPile(3)));
    ASSERT_TRUE(AwaitTable(table, "a clicked card on pile C"));
  }
  const int source_row = move.source == kStock ? kStockClickRow : kPileClickRow;
  const int source_column =
      move.source == kStock ? kStockClickColumn : PileLetterColumn(move.source);
  t.Send(pty::MouseClick(source_row, source_column));
  t.Send(pty::MouseClick(5, FoundationClickColumn(move.target)));
  ASSERT_TRUE(Apply(table, move));
  ASSERT_TRUE(AwaitTable(table, "a card clicked onto foundation " + FoundationKey(move.target)));

  // [ Quit-Esc ] ends the game with the score so far.
  t.Send(pty::MouseClick(17, 25));
  ASSERT_TRUE(AwaitScoreBox(table.Score(), "a Novice")) << t.Dump();
}

TEST_F(CalculationE2e, EscEndsTheGameTheScoreEntersTheTableAndTheMainMenuComesBack) {
  auto& t = Start();
  Calculation table;
  ASSERT_TRUE(PlayGame(table));
  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitScoreBox(4, "a Novice")) << t.Dump();
  t.Send(" ");
  // 4 cards enter an empty table: the name entry, then the table with the entry.
  ASSERT_TRUE(Await([&] { return t.Text(5, 5, 17) == "Enter your name :"; }, "the name entry"));
  t.Send("Ada");
  t.Send(keys::kEnter);
  ASSERT_TRUE(Await(
      [&] {
        return t.Row(2).find("Hi Scores for Calculation") != std::string::npos &&
               t.Text(6, 6, 3) == "==>" && t.Text(6, 24, 3) == "Ada" &&
               t.Row(6).find("a Novice") != std::string::npos;
      },
      "the table with Ada's 4"));
  t.Send(" ");
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Await(
      [&] {
        return BarRows(layout::kMainFirstItem, 6, layout::kMainFrameColumn) ==
               std::vector<int>{layout::kMainFirstItem + 2};
      },
      "the bar on Calculation"));
}

}  // namespace
}  // namespace korvane::e2e::calculation
