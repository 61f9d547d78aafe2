// Castle in the real binary: the deal, moves and reversals by key and by click, a refused move,
// and the end of a game through the score box and the name entry back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "e2e/castle_screen.h"

namespace korvane::e2e::castle {
namespace {

using namespace games::castle;
namespace keys = pty::keys;

constexpr int kPileClickRow = 23;  // low in a pile's column, below a dealt pile's cards
constexpr int kReserveClickRow = 5, kReserveClickColumn = 16;

// The first card move (not a reversal) that the rules allow.
Move FirstCardMove(const Castle& table) {
  for (const Move& m : LegalMoves(table))
    if (m.kind != MoveKind::kReverse) return m;
  return Move::Reverse(0);
}

// Two non-empty piles whose move the rules refuse, as (from, to); (0, 0) when there are none.
std::pair<int, int> RefusedPileMove(const Castle& table) {
  for (int from = 1; from <= kPiles; ++from)
    for (int to = 1; to <= kPiles; ++to)
      if (from != to && !table.pile(from).empty() && !table.pile(to).empty() &&
          !FitsOnPile(table, to, table.pile(from).back()))
        return {from, to};
  return {0, 0};
}

std::string SourceKey(const Move& m) { return m.from == kReserve ? "Q" : PileKey(m.from); }
std::string SourceLabel(const Move& m) {
  return m.from == kReserve ? "Reserve-Q" : PileKey(m.from);
}
std::string DestinationKey(const Move& m) {
  return m.kind == MoveKind::kToBase ? "Z" : PileKey(m.to);
}

class CastleE2e : public CastleTest {};

TEST_F(CastleE2e, PlayGameDealsTheAcesToTheBasesSixCardsToEachPileAndSixToTheReserve) {
  auto& t = Start();
  Castle dealt;
  ASSERT_TRUE(PlayCastle(dealt));
  // PlayCastle has compared the whole screen with the rules model's deal of this run's shuffle;
  // check the deal itself against that shuffle: the aces out, the top card dealt first.
  const std::vector<int16_t> deck = FirstShuffle(kSeed);
  std::vector<int> others;
  for (int16_t c : deck)
    if (RankOf(c) != 1) others.push_back(c);
  ASSERT_EQ(others.size(), 48u);
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(dealt.base(d), Base{13 * d - 12});
  std::vector<int> laid_out(dealt.reserve.begin(), dealt.reserve.end());
  for (int p = 1; p <= kPiles; ++p) {
    EXPECT_EQ(dealt.pile(p).size(), 6);
    laid_out.insert(laid_out.end(), dealt.pile(p).begin(), dealt.pile(p).end());
  }
  std::sort(others.begin(), others.end());
  std::sort(laid_out.begin(), laid_out.end());
  EXPECT_EQ(laid_out, others);
  EXPECT_EQ(t.Text(1, 1, 10), "[Quit-Esc]");
  EXPECT_EQ(t.Text(8, 6, 67),
            "A          B          C          D          E          F          G");
  std::string title;
  for (int row = 5; row <= 15; row += 2) title += t.Text(row, 80, 1);
  EXPECT_EQ(title, "CASTLE");
}

TEST_F(CastleE2e, KeysMoveCardsReversePileCOnceAndRefuseAMisfit) {
  auto& t = Start();
  Castle table;
  ASSERT_TRUE(PlayCastle(table));

  // Ctrl+C, the raw control character: pile C turns over, gets its mark and is chosen with its
  // new top card; "C" cancels. A second Ctrl+C only chooses it.
  t.Send("\x03");
  ASSERT_TRUE(AwaitChosen("C"));
  t.Send("C");
  ASSERT_TRUE(Apply(table, Move::Reverse(3)));
  ASSERT_TRUE(AwaitTable(table, "pile C reversed, its mark written"));
  t.Send("\x03");
  ASSERT_TRUE(AwaitChosen("C"));
  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitTable(table, "pile C still as reversed once, the choice cancelled"));

  // A refused move keeps the choice (the "Q" after it does nothing either) and the pile's own
  // key cancels it; a legal move then goes through, which it would not if the refused one had.
  const auto [refused_from, refused_to] = RefusedPileMove(table);
  ASSERT_NE(refused_from, 0);
  const Move move = FirstCardMove(table);
  ASSERT_NE(move.kind, MoveKind::kReverse) << "the deal of seed " << kSeed << " allows no move";
  t.Send(PileKey(refused_from));
  ASSERT_TRUE(AwaitChosen(PileKey(refused_from)));
  t.Send(PileKey(refused_to));
  t.Send("Q");
  t.Send(PileKey(refused_from));
  t.Send(SourceKey(move));
  t.Send(DestinationKey(move));
  ASSERT_TRUE(Apply(table, move));
  ASSERT_TRUE(AwaitTable(table, SourceLabel(move) + ": its top card moved"));

  // The reserve's top card: "Q" chooses it, "Q" again cancels.
  t.Send("Q");
  ASSERT_TRUE(AwaitChosen("Reserve-Q"));
  t.Send("Q");
  ASSERT_TRUE(AwaitTable(table, "the reserve's choice cancelled"));
  EXPECT_TRUE(t.running());
}

TEST_F(CastleE2e, ClicksStandForTheKeysAndARightClickReversesAPileOnce) {
  auto& t = Start();
  Castle table;
  ASSERT_TRUE(PlayCastle(table));

  // A right click on pile E turns it over and chooses it; a left click on it cancels. A second
  // right click only chooses it.
  t.Send(RightClick(kPileClickRow, LetterColumn(5)));
  ASSERT_TRUE(AwaitChosen("E"));
  t.Send(pty::MouseClick(kPileClickRow, PileColumn(5)));
  ASSERT_TRUE(Apply(table, Move::Reverse(5)));
  ASSERT_TRUE(AwaitTable(table, "pile E reversed by a right click"));
  t.Send(RightClick(12, PileColumn(5) + 9));
  ASSERT_TRUE(AwaitChosen("E"));
  t.Send(pty::MouseClick(kPileClickRow, LetterColumn(5)));
  ASSERT_TRUE(AwaitTable(table, "pile E as reversed once"));

  // The reserve clicked and clicked again: chosen, then cancelled.
  t.Send(pty::MouseClick(kReserveClickRow, kReserveClickColumn));
  ASSERT_TRUE(AwaitChosen("Reserve-Q"));
  t.Send(pty::MouseClick(kReserveClickRow, kReserveClickColumn));
  ASSERT_TRUE(AwaitTable(table, "the reserve's choice cancelled by a click"));

  // A card move by two clicks; a click on the bases row 8 counts as the bases.
  const Move move = FirstCardMove(table);
  ASSERT_NE(move.kind, MoveKind::kReverse) << "the deal of seed " << kSeed << " allows no move";
  t.Send(move.from == kReserve ? pty::MouseClick(kReserveClickRow, kReserveClickColumn)
                               : pty::MouseClick(kPileClickRow, LetterColumn(move.from)));
  ASSERT_TRUE(AwaitChosen(SourceLabel(move)));
  t.Send(move.kind == MoveKind::kToBase ? pty::MouseClick(8, 60)
                                        : pty::MouseClick(kPileClickRow, LetterColumn(move.to)));
  ASSERT_TRUE(Apply(table, move));
  ASSERT_TRUE(AwaitTable(table, SourceLabel(move) + ": its top card clicked across"));

  // [Quit-Esc] ends the game.
  t.Send(pty::MouseClick(1, 5));
  ASSERT_TRUE(AwaitScoreBox(table.Score(), "a Novice"));
}

TEST_F(CastleE2e, EscEndsTheGameTheScoreBoxShowsFourAndTheMainMenuComesBackOnCastle) {
  auto& t = Start();
  Castle dealt;
  ASSERT_TRUE(PlayCastle(dealt));
  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitScoreBox(4, "a Novice"));
  // The box covers rows 4..8 of the game's last screen, which stays around it.
  EXPECT_EQ(t.Text(1, 1, 10), "[Quit-Esc]");
  EXPECT_EQ(t.Text(9, 80, 1), "S");
  t.Send(" ");
  // Four cards enter an empty table: the name entry, then the table.
  ASSERT_TRUE(Await([&] { return t.Text(5, 5, 17) == "Enter your name :"; }, "the name entry"));
  t.Send("Ada");
  t.Send(keys::kEnter);
  ASSERT_TRUE(Await([&] { return t.Text(6, 6, 3) == "==>"; }, "the table with the new entry"));
  EXPECT_NE(t.Row(2).find("Castle"), std::string::npos) << t.Dump();
  EXPECT_NE(t.Row(6).find("Ada"), std::string::npos) << t.Dump();
  t.Send(" ");
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(BarRows(layout::kMainFirstItem, 6, layout::kMainFrameColumn),
            std::vector<int>{layout::kMainFirstItem + 1})
      << t.Dump();
}

}  // namespace
}  // namespace korvane::e2e::castle
