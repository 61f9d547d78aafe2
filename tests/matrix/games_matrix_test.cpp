// Each game in every terminal of the matrix, as the first game of a seeded run so that its
// deal is known: the deal, a refused move, a move, the game's Ctrl+letter reversal where it
// has one, and the end by a click on its Quit text through the score box (and the name entry
// and the high-score table where the score enters it) back to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "e2e/calculation_screen.h"
#include "e2e/castle_screen.h"
#include "e2e/klondike_screen.h"
#include "e2e/nestor_screen.h"
#include "e2e/storehouse_screen.h"
#include "matrix/matrix_test.h"
#include "pty/pty_terminal.h"

namespace korvane::matrix {
namespace {

using e2e::kSeed;
using e2e::layout::kMainTitleColumn;
using e2e::layout::kMainTop;

const ScreenCheck kMainMenu = ShowingAt(kMainTop, kMainTitleColumn, " Korvane ");

// Whether the rules list the move among the table's legal ones.
template <typename Table, typename Move>
bool Allows(const Table& table, const Move& move) {
  for (const Move& legal : LegalMoves(table))
    if (legal == move) return true;
  return false;
}

ScreenCheck Chosen(int row, int column) {
  return [=](const LoggedScreenRecord& s) { return s.state == "live" && Lit(s, row, column); };
}

// The choice at (row, column) let go, the cards as they were.
ScreenCheck CancelledOver(int row, int column, LoggedScreenRecord before) {
  return [=](const LoggedScreenRecord& s) {
    return s.state == "live" && !Lit(s, row, column) && SameText(s, before);
  };
}

// The choice at (row, column) let go, and the cards moved.
ScreenCheck MovedFrom(int row, int column, LoggedScreenRecord before) {
  return [=](const LoggedScreenRecord& s) {
    return s.state == "live" && !Lit(s, row, column) && !SameText(s, before);
  };
}

class GamesMatrix : public MatrixTest {
 protected:
  // The main menu, the game's menu by its hot key, and Play Game. The deal is drawn while the
  // next keys wait, so the first screen after them comes after the deal.
  ::testing::AssertionResult Play(std::string_view hot_key, const std::string& name) {
    if (auto r = StartKorvane({}, MouseOn()); !r) return r;
    if (auto r = AwaitScreen("the main menu", kMainMenu, /*fresh=*/false); !r) return r;
    Type(hot_key);
    if (auto r = AwaitScreen(name + "'s game menu", Showing(" " + name + " ")); !r) return r;
    Type("p");
    return ::testing::AssertionSuccess();
  }

  // A source's key, which lights its label at (row, column), then a destination the rules
  // refuse, then the source's key again, which lets the choice go with nothing moved.
  ::testing::AssertionResult Refused(const std::string& source, int row, int column,
                                     const std::string& destination) {
    Type(source);
    if (auto r = AwaitScreen(source + " chosen", Chosen(row, column)); !r) return r;
    const LoggedScreenRecord before = last_screen();
    Type(destination);
    Type(source);
    return AwaitScreen(source + " let go after " + destination + " refused it",
                       CancelledOver(row, column, before));
  }

  // A move the rules allow: the source's key lights its label, the destination's moves it.
  ::testing::AssertionResult Moved(const std::string& source, int row, int column,
                                   const std::string& destination) {
    Type(source);
    if (auto r = AwaitScreen(source + " chosen", Chosen(row, column)); !r) return r;
    const LoggedScreenRecord before = last_screen();
    Type(destination);
    return AwaitScreen(source + " moved to " + destination, MovedFrom(row, column, before));
  }

  // A Ctrl+letter reversal: the pile turned over and chosen, its label at (row, column) lit;
  // then the keys that let it go (after any refused), with the cards as the reversal left them.
  ::testing::AssertionResult ReversedThenLetGo(const std::string& ctrl_key, const std::string& pile,
                                               int row, int column, const std::string& keys) {
    Type(ctrl_key);
    if (auto r = AwaitScreen(pile + " reversed and chosen", Chosen(row, column)); !r) return r;
    const LoggedScreenRecord reversed = last_screen();
    Type(keys);
    return AwaitScreen(pile + " let go by " + keys, CancelledOver(row, column, reversed));
  }

  // A click on the Quit text ends the game; the score box, then the name entry and the table
  // when the score enters it, then the main menu.
  ::testing::AssertionResult QuitByClick(int row, int column, const std::string& name) {
    Type(pty::MouseClick(row, column));
    if (auto r = AwaitScreen("the score box", Showing("Your Score was")); !r) return r;
    Type(" ");
    const ScreenCheck entry = Showing("Enter your name :");
    if (auto r = AwaitScreen("the name entry or the main menu",
                             [&](const LoggedScreenRecord& s) { return entry(s) || kMainMenu(s); });
        !r)
      return r;
    if (kMainMenu(last_screen())) return ::testing::AssertionSuccess();
    Type(name);
    if (auto r = AwaitScreen("the name typed", Showing(name)); !r) return r;
    Type("\r");
    if (auto r = AwaitScreen("the high-score table", Showing("Hi Scores for")); !r) return r;
    Type(" ");
    return AwaitScreen("the main menu after the table", kMainMenu);
  }
};

TEST_P(GamesMatrix, Klondike) {
  using namespace e2e::klondike;
  using games::klondike::From;
  using games::klondike::Move;
  using games::klondike::Source;
  const Klondike table = FirstDeal(kSeed);
  int refused_from = 0, refused_to = 0, from = 0, to = 0;
  for (int a = 1; a <= 7; ++a) {
    for (int b = 1; b <= 7; ++b) {
      if (a == b) continue;
      const bool allowed = Allows(table, Move::ToPile(Source{From::kPile, a}, b));
      if (allowed && !from) from = a, to = b;
      if (!allowed && !refused_from) refused_from = a, refused_to = b;
    }
  }
  ASSERT_NE(refused_from, 0);
  ASSERT_NE(from, 0) << "seed " << kSeed << "'s deal allows no move between piles";

  ASSERT_TRUE(Play(pty::keys::kEnter, "Klondike"));
  ASSERT_TRUE(Refused(PileKey(refused_from), kLetterRow, LetterColumn(refused_from),
                      PileKey(refused_to)));
  ASSERT_TRUE(Moved(PileKey(from), kLetterRow, LetterColumn(from), PileKey(to)));
  // The stock's top card turned and laid on the discard pile: 23 left.
  Type("QX");
  ASSERT_TRUE(AwaitScreen("a card from the stock", ShowingAt(8, 10, "23")));
  ASSERT_TRUE(QuitByClick(24, 5, "Klon"));
}

TEST_P(GamesMatrix, Castle) {
  using namespace e2e::castle;
  using games::castle::Move;
  using games::castle::MoveKind;
  Castle table = FirstCastleDeal(kSeed);
  constexpr int kReserveLabelColumn = 1;  // "Reserve-Q"

  ASSERT_TRUE(Play("c", "Castle"));
  // Ctrl+C turns pile C over and chooses it; its own key lets it go.
  ASSERT_TRUE(ReversedThenLetGo("\x03", "pile C", kLetterRow, LetterColumn(3), "C"));
  ASSERT_TRUE(games::castle::Apply(table, Move::Reverse(3)));

  int refused_from = 0, refused_to = 0;
  for (int a = 1; a <= games::castle::kPiles && !refused_from; ++a)
    for (int b = 1; b <= games::castle::kPiles && !refused_from; ++b)
      if (a != b && !table.pile(a).empty() && !table.pile(b).empty() &&
          !Allows(table, Move::ToPile(a, b)))
        refused_from = a, refused_to = b;
  ASSERT_NE(refused_from, 0);
  ASSERT_TRUE(Refused(PileKey(refused_from), kLetterRow, LetterColumn(refused_from),
                      PileKey(refused_to)));

  Move move = Move::Reverse(0);
  for (const Move& m : LegalMoves(table))
    if (m.kind != MoveKind::kReverse) move = m;
  ASSERT_NE(move.kind, MoveKind::kReverse) << "seed " << kSeed << "'s deal allows no move";
  const bool from_reserve = move.from == games::castle::kReserve;
  ASSERT_TRUE(Moved(from_reserve ? "Q" : PileKey(move.from), from_reserve ? kLabelRow : kLetterRow,
                    from_reserve ? kReserveLabelColumn : LetterColumn(move.from),
                    move.kind == MoveKind::kToBase ? "Z" : PileKey(move.to)));
  ASSERT_TRUE(QuitByClick(1, 3, "Cas"));
}

TEST_P(GamesMatrix, Calculation) {
  using namespace e2e::calculation;
  using games::calculation::FitsOnFoundation;
  Calculation table = FirstDeal(kSeed);
  constexpr int kPileLetterRow = 3, kDeckRow = 24, kDeckColumn = 3;

  ASSERT_TRUE(Play("a", "Calculation"));
  // The stock's top card onto pile A.
  ASSERT_TRUE(Moved("Q", kDeckRow, kDeckColumn, "A"));
  ASSERT_TRUE(games::calculation::Apply(table, games::calculation::ToPile(1)));
  // Ctrl+A turns pile A over and chooses it; a foundation that needs another rank refuses
  // it, and A lets it go.
  int misfit = 1;
  while (misfit <= 4 && FitsOnFoundation(table, misfit, table.pile(1).back())) ++misfit;
  ASSERT_LE(misfit, 4);
  ASSERT_TRUE(ReversedThenLetGo("\x01", "pile A", kPileLetterRow, PileLetterColumn(1),
                                FoundationKey(misfit) + "A"));
  ASSERT_TRUE(QuitByClick(17, 24, "Calc"));
}

TEST_P(GamesMatrix, Nestor) {
  using namespace e2e::nestor;
  using games::nestor::Move;
  using games::nestor::MoveKind;
  using games::nestor::Place;
  using games::nestor::PlaceKind;
  Nestor table = FirstDeal(kSeed).table;
  const auto key = [](const Place& p) {
    return p.kind == PlaceKind::kColumn ? ColumnKey(p.index) : ReserveKey(p.index);
  };
  const auto letter_row = [](const Place& p) {
    return p.kind == PlaceKind::kColumn ? kLetterRow : kReserveLetterRow;
  };
  const auto letter_column = [](const Place& p) {
    return p.kind == PlaceKind::kColumn ? ColumnLetterColumn(p.index) : ReserveLetterColumn(p.index);
  };
  Move pair = Move::Reverse(0);
  for (const Move& m : LegalMoves(table))
    if (m.kind == MoveKind::kPair) pair = m;
  ASSERT_EQ(pair.kind, MoveKind::kPair) << "seed " << kSeed << "'s deal has no pair";
  Place misfit = pair.first;
  for (int c = 1; c <= 7; ++c) {
    const Place p = Place::Column(c);
    if (CardAt(table, p) && e2e::RankOf(CardAt(table, p)) != e2e::RankOf(CardAt(table, pair.first))) misfit = p;
  }
  ASSERT_FALSE(misfit == pair.first);

  ASSERT_TRUE(Play("n", "Nestor"));
  ASSERT_TRUE(Refused(key(pair.first), letter_row(pair.first), letter_column(pair.first), key(misfit)));
  ASSERT_TRUE(Moved(key(pair.first), letter_row(pair.first), letter_column(pair.first), key(pair.second)));
  ASSERT_TRUE(games::nestor::Apply(table, pair));

  // Ctrl+letter turns a column over and chooses it; its own key lets it go.
  int column = 0;
  for (int c = 1; c <= 7 && !column; ++c)
    if (!table.reversed[c - 1] && table.column(c).size() >= 2) column = c;
  ASSERT_NE(column, 0);
  ASSERT_TRUE(ReversedThenLetGo(CtrlKey(column), "column " + ColumnKey(column), kLetterRow,
                                ColumnLetterColumn(column), ColumnKey(column)));
  ASSERT_TRUE(QuitByClick(19, 73, "Nes"));
}

TEST_P(GamesMatrix, Storehouse) {
  using namespace e2e::storehouse;
  using games::storehouse::Move;
  using games::storehouse::Place;
  using games::storehouse::Source;
  const SeededRun run(kSeed);
  const Storehouse& table = run.dealt();
  constexpr int kDeckRow = 25, kDeckColumn = 3;
  int refused_from = 0, refused_to = 0;
  for (int a = 1; a <= 4 && !refused_from; ++a)
    for (int b = 1; b <= 4 && !refused_from; ++b)
      if (a != b && !table.pile(a).empty() && !table.pile(b).empty() &&
          !Allows(table, Move::ToPile(Source{Place::kPile, int8_t(a)}, b)))
        refused_from = a, refused_to = b;
  ASSERT_NE(refused_from, 0);

  ASSERT_TRUE(Play("S", "Storehouse"));
  ASSERT_TRUE(Refused(PileKey(refused_from), kLetterRow, LetterColumn(refused_from),
                      PileKey(refused_to)));
  // The stock's top card turned and laid on the discard pile.
  ASSERT_TRUE(Moved("Q", kDeckRow, kDeckColumn, "X"));
  ASSERT_TRUE(QuitByClick(1, 3, "Store"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, GamesMatrix, ::testing::ValuesIn(AllTerminalKinds()), KindName);

}  // namespace
}  // namespace korvane::matrix
