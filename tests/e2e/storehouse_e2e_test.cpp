// Storehouse in the real binary: the deal, moves by key and by click, a refused move, the
// redeal, and the end of a game through the score box and the name entry back to the main
// menu with Storehouse highlighted.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e/storehouse_screen.h"

namespace korvane::e2e::storehouse {
namespace {

using namespace games::storehouse;
namespace keys = pty::keys;

// Cells to click, away from the corner cells whose colours the checks read.
constexpr int kStorehouseClickRow = 10, kStorehouseClickColumn = 6;
constexpr int kStockClickRow = 21, kStockClickColumn = 6;
constexpr int kDiscardClickRow = 21, kDiscardClickColumn = 21;
constexpr int kBasesClickRow = 5, kBasesClickColumn = 40;
constexpr int kPileClickRow = 24;

std::string SourceKey(Source s) {
  switch (s.place) {
    case Place::kStorehouse: return "S";
    case Place::kPile: return PileKey(s.pile);
    case Place::kStock: return "Q";
    case Place::kDiscard: return "X";
  }
  return "";
}
std::string SourceLabel(Source s) {
  switch (s.place) {
    case Place::kStorehouse: return "Storehouse-S";
    case Place::kPile: return PileKey(s.pile);
    case Place::kStock: return "Deck-Q";
    case Place::kDiscard: return "Discard-X";
  }
  return "";
}
std::string DestinationKey(const Move& m) { return m.to == To::kBases ? "Z" : PileKey(m.to_pile); }

std::pair<int, int> ClickFor(Source s) {
  switch (s.place) {
    case Place::kStorehouse: return {kStorehouseClickRow, kStorehouseClickColumn};
    case Place::kPile: return {kPileClickRow, LetterColumn(s.pile)};
    case Place::kStock: return {kStockClickRow, kStockClickColumn};
    case Place::kDiscard: return {kDiscardClickRow, kDiscardClickColumn};
  }
  return {0, 0};
}
std::pair<int, int> ClickFor(const Move& m) {
  return m.to == To::kBases ? std::pair{kBasesClickRow, kBasesClickColumn}
                            : std::pair{kPileClickRow, LetterColumn(m.to_pile)};
}

// The first move the rules allow from the storehouse, a pile or the discard pile.
bool FindMove(const Storehouse& table, Move& found) {
  for (const Move& m : LegalMoves(table))
    if (m.from != Place::kStock && m.to != To::kRedeal) return found = m, true;
  return false;
}

// A move from the storehouse or a pile onto a pile that the rules refuse (not the pile's own).
bool FindRefusedMove(const Storehouse& table, Move& found) {
  std::vector<Source> sources = {Source{Place::kStorehouse}};
  for (int p = 1; p <= 4; ++p) sources.push_back(Source{Place::kPile, int8_t(p)});
  for (const Source& s : sources) {
    if (TopCard(table, s) == 0) continue;
    for (int p = 1; p <= 4; ++p) {
      if (s == Source{Place::kPile, int8_t(p)}) continue;
      Storehouse copy = table;
      if (!Apply(copy, Move::ToPile(s, p), nullptr)) return found = Move::ToPile(s, p), true;
    }
  }
  return false;
}

class StorehouseE2e : public StorehouseTest {
 protected:
  // Turns stock cards onto the discard pile by keys until a move other than the stock's is
  // possible; gives that move.
  ::testing::AssertionResult TurnUntilAMove(Storehouse& table, Move& move) {
    while (!FindMove(table, move)) {
      if (!Apply(table, Move::StockToDiscard(), nullptr))
        return ::testing::AssertionFailure() << "the deal of seed " << kSeed << " allows no move";
      term().Send("QX");
    }
    return AwaitTable(table, "the stock turned until a move is possible");
  }
};

TEST_F(StorehouseE2e, PlayGameDealsTheTwosTheStorehouseOneCardAPileAndTheStockOf31) {
  auto& t = Start();
  Storehouse dealt;
  ASSERT_TRUE(PlayGame(dealt));
  // PlayGame has compared the screen with the rules model's deal; check that deal against the
  // shuffled deck of the run: the twos out, 13 cards from the top to the storehouse, the next
  // four to the piles.
  const std::vector<int16_t> deck = FirstShuffle(kSeed);
  std::vector<int> rest;
  for (int16_t card : deck)
    if (RankOf(card) != 2) rest.push_back(card);
  ASSERT_EQ(rest.size(), 48u);
  EXPECT_EQ(dealt.storehouse.back(), rest[48 - 13]);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(dealt.pile(p).back(), rest[size_t(48 - 13 - p)]) << p;
  EXPECT_EQ(dealt.stock.size(), 31);
  EXPECT_EQ(dealt.Score(), 4);
  EXPECT_EQ(t.Text(23, 10, 2), "31");
  EXPECT_EQ(t.Text(1, 1, 12), "[ Quit-Esc ]");
  EXPECT_EQ(t.Text(2, 1, 12), "[ Help - I ]");
  EXPECT_EQ(t.Text(9, 38, 34), "A          B          C          D");
  for (int s = 1; s <= 4; ++s)
    EXPECT_TRUE(CardMismatch(t, 1, BaseColumn(s), 13 * (s - 1) + 2).empty()) << t.Dump();
  // The stock's top card is the 31st of the others from the bottom.
  t.Send("Q");
  ASSERT_TRUE(AwaitStockChosen(rest[30]));
}

TEST_F(StorehouseE2e, KeysMoveCardsAndARefusedMoveKeepsTheChoiceUntilCancelled) {
  auto& t = Start();
  Storehouse table;
  ASSERT_TRUE(PlayGame(table));

  // Ctrl+A and Ctrl+D name no pile: had one chosen pile A or D, the Q after them would be a
  // refused destination. Q turns the stock's top card; X lays it on the discard pile and the
  // count goes down.
  t.Send("\x01\x04");
  t.Send("Q");
  ASSERT_TRUE(AwaitStockChosen(table.stock.back()));
  t.Send("X");
  ASSERT_TRUE(Apply(table, Move::StockToDiscard(), nullptr));
  ASSERT_TRUE(AwaitTable(table, "the turned card on the discard pile, 30 in the stock"));
  EXPECT_EQ(t.Text(23, 10, 2), "30");

  // A refused move keeps its source chosen, Esc cancels it; the stock's Q X after them then
  // turns a card, which a move made or a choice kept would not.
  Move refused;
  ASSERT_TRUE(FindRefusedMove(table, refused));
  t.Send(SourceKey(refused.source()));
  ASSERT_TRUE(AwaitChosen(SourceLabel(refused.source())));
  t.Send(DestinationKey(refused));
  t.Send(keys::kEsc);
  // A key right behind Esc would read as Alt with that key: the cancel is awaited first.
  ASSERT_TRUE(AwaitChosen(""));
  t.Send("QX");
  ASSERT_TRUE(Apply(table, Move::StockToDiscard(), nullptr));
  ASSERT_TRUE(AwaitTable(table, "the refused move not made, the next stock card turned"));

  // Esc cannot put the turned card back: it goes to the discard pile as well.
  t.Send("Q");
  ASSERT_TRUE(AwaitStockChosen(table.stock.back()));
  t.Send(keys::kEsc);
  ASSERT_TRUE(Apply(table, Move::StockToDiscard(), nullptr));
  ASSERT_TRUE(AwaitTable(table, "the stock's card discarded by Esc"));

  // A move the rules allow, by its two keys.
  Move move;
  ASSERT_TRUE(TurnUntilAMove(table, move));
  const int card = TopCard(table, move.source());
  t.Send(SourceKey(move.source()) + DestinationKey(move));
  ASSERT_TRUE(Apply(table, move, nullptr));
  ASSERT_TRUE(AwaitTable(table, CardName(card) + " moved by its keys"));
  EXPECT_TRUE(t.running());
}

TEST_F(StorehouseE2e, ClicksStandForTheKeysOfThePlacesClicked) {
  auto& t = Start();
  Storehouse table;
  ASSERT_TRUE(PlayGame(table));

  t.Send(pty::MouseClick(kStockClickRow, kStockClickColumn));
  ASSERT_TRUE(AwaitStockChosen(table.stock.back()));
  t.Send(pty::MouseClick(kDiscardClickRow, kDiscardClickColumn));
  ASSERT_TRUE(Apply(table, Move::StockToDiscard(), nullptr));
  ASSERT_TRUE(AwaitTable(table, "the clicked card on the discard pile, 30 in the stock"));

  // A second click on the discard pile cancels its choice: the move clicked after it is then
  // made from its own source.
  t.Send(pty::MouseClick(kDiscardClickRow, kDiscardClickColumn));
  ASSERT_TRUE(AwaitChosen("Discard-X"));
  t.Send(pty::MouseClick(kDiscardClickRow, kDiscardClickColumn));
  // A key read in the same pass as a click gives way to it: the keys wait for the cancel.
  ASSERT_TRUE(AwaitChosen(""));
  Move move;
  ASSERT_TRUE(TurnUntilAMove(table, move));
  const int card = TopCard(table, move.source());
  const auto [from_row, from_column] = ClickFor(move.source());
  const auto [to_row, to_column] = ClickFor(move);
  t.Send(pty::MouseClick(from_row, from_column));
  ASSERT_TRUE(AwaitChosen(SourceLabel(move.source())));
  t.Send(pty::MouseClick(to_row, to_column));
  ASSERT_TRUE(Apply(table, move, nullptr));
  ASSERT_TRUE(AwaitTable(table, CardName(card) + " moved by two clicks"));

  // Quit ends the game; the score box waits for a click.
  t.Send(pty::MouseClick(1, 5));
  ASSERT_TRUE(AwaitScoreBox(table.Score(), "a Novice"));
}

TEST_F(StorehouseE2e, TheUsedUpStockShowsReShuffleAndQShufflesTheDiscardPileBack) {
  auto& t = Start();
  SeededRun run(kSeed);
  Storehouse table;
  ASSERT_TRUE(PlayGame(table));
  // All 31 cards at once, as type-ahead.
  std::string turns;
  while (Apply(table, Move::StockToDiscard(), nullptr)) turns += "QX";
  t.Send(turns);
  ASSERT_TRUE(AwaitTable(table, "the stock used up, \"Re-Shuffle\" in its place, 31 discarded",
                         std::chrono::seconds(30)));
  EXPECT_EQ(t.Text(20, 2, 10), "Re-Shuffle");

  t.Send("Q");
  ASSERT_TRUE(run.Redeal(table));
  ASSERT_TRUE(AwaitTable(table, "the discard pile shuffled back into the stock"));
  EXPECT_EQ(t.Text(23, 10, 2), "31");
  // The new order is the seeded run's: its top card is the one Q turns now.
  t.Send("Q");
  ASSERT_TRUE(AwaitStockChosen(table.stock.back()));
  t.Send("X");
  ASSERT_TRUE(Apply(table, Move::StockToDiscard(), nullptr));
  ASSERT_TRUE(AwaitTable(table, "the first card of the second pass discarded"));
}

TEST_F(StorehouseE2e, EscEndsTheGameTheScoreBoxShowsFourAndTheMainMenuHasStorehouseLit) {
  auto& t = Start();
  Storehouse table;
  ASSERT_TRUE(PlayGame(table));
  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitScoreBox(4, "a Novice"));
  // Four cards make the empty top ten: the name is asked for and the table shown.
  t.Send(" ");
  ASSERT_TRUE(Await([&] { return t.Text(5, 5, 17) == "Enter your name :" && t.cursor_visible(); },
                    "the name entry"));
  t.Send("Eve");
  ASSERT_TRUE(Await([&] { return t.Text(5, 25, 3) == "Eve"; }, "the name typed"));
  t.Send(keys::kEnter);
  const std::string title = "Hi Scores for Storehouse";
  ASSERT_TRUE(Await(
      [&] {
        return t.Text(2, 30, static_cast<int>(title.size())) == title && t.Text(6, 6, 3) == "==>" &&
               t.Text(6, 24, 3) == "Eve";
      },
      "the table with the new entry"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir().game()) / "HiScore.5"));
  t.Send(" ");
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Await(
      [&] {
        return BarRows(layout::kMainFirstItem, 6, layout::kMainFrameColumn) ==
               std::vector<int>{layout::kMainFirstItem + 4};
      },
      "the bar on Storehouse"));
}

}  // namespace
}  // namespace korvane::e2e::storehouse
