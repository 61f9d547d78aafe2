// Nestor in the real binary: the deal, pairs by key and by click, a refusal, reversals by the
// raw control byte and by a right click, the help screen, and the end of a game through the
// score box and the name entry back to the main menu.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/nestor_screen.h"

namespace korvane::e2e::nestor {
namespace {

using namespace games::nestor;
namespace keys = pty::keys;

std::string KeyOf(const Place& place) {
  return place.kind == PlaceKind::kColumn ? ColumnKey(place.index) : ReserveKey(place.index);
}

// A click well inside the place: low in a column's rows, in the middle of a reserve card.
std::string ClickOn(const Place& place) {
  if (place.kind == PlaceKind::kColumn) return pty::MouseClick(14, ColumnColumn(place.index) + 4);
  return pty::MouseClick(kReserveRow + 3, ReserveColumn(place.index) + 4);
}

std::vector<Place> Places() {
  std::vector<Place> places;
  for (int c = 1; c <= 7; ++c) places.push_back(Place::Column(c));
  for (int r = 1; r <= 3; ++r) places.push_back(Place::Reserve(r));
  return places;
}

// A pair the table allows, by the rule as the help states it: two cards on offer of one rank.
bool FindPair(const Nestor& table, Place& a, Place& b) {
  for (const Place& p : Places())
    for (const Place& q : Places())
      if (!(p == q) && CardAt(table, p) && CardAt(table, q) &&
          RankOf(CardAt(table, p)) == RankOf(CardAt(table, q)))
        return a = p, b = q, true;
  return false;
}

// A card on offer of another rank than the one at `source`.
bool FindMisfit(const Nestor& table, const Place& source, Place& misfit) {
  for (const Place& p : Places())
    if (CardAt(table, p) && RankOf(CardAt(table, p)) != RankOf(CardAt(table, source)))
      return misfit = p, true;
  return false;
}

// The last place, in key order, that holds a card.
Place AnySource(const Nestor& table) {
  Place source = Place::Column(1);
  for (const Place& p : Places())
    if (CardAt(table, p)) source = p;
  return source;
}

// A column of two cards or more, not reversed yet, so its reversal shows.
int ColumnToReverse(const Nestor& table) {
  for (int c = 1; c <= 7; ++c)
    if (!table.reversed[c - 1] && table.column(c).size() >= 2) return c;
  return 0;
}

// Removes the pair from the model too, which must agree that it pairs.
::testing::AssertionResult MakePair(Nestor& table, const Place& a, const Place& b) {
  const int first = CardAt(table, a), second = CardAt(table, b);
  if (!Apply(table, Move::Pair(a, b)))
    return ::testing::AssertionFailure() << "the rules model refuses " << CardName(first)
                                         << " with " << CardName(second);
  return ::testing::AssertionSuccess();
}

bool HasFile(const std::string& folder, const std::string& upper_name) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == upper_name) return true;
  }
  return false;
}

using NestorE2e = NestorTest;

TEST_F(NestorE2e, PlayGameDealsSevenColumnsOfSevenAndAReserveOfThree) {
  auto& t = Start();
  Nestor dealt;
  ASSERT_TRUE(PlayGame(dealt));  // the screen shows the model's deal
  // The first card of a column never conflicts: column A starts with the top of the first
  // shuffle.
  const std::vector<int16_t> deck = FirstShuffle(kSeed);
  EXPECT_EQ(dealt.column(1).front(), deck.back());
  for (int c = 1; c <= 7; ++c) {
    SCOPED_TRACE("column " + ColumnKey(c));
    ASSERT_EQ(dealt.column(c).size(), 7);
    for (int i = 1; i < 7; ++i)
      EXPECT_NE(RankOf(dealt.column(c)[i]), RankOf(dealt.column(c)[i - 1]))
          << CardName(dealt.column(c)[i]) << " on " << CardName(dealt.column(c)[i - 1]);
  }
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(dealt.reserve(r).size(), 1);
  EXPECT_EQ(dealt.CardsInPlay(), 52);
  std::string title;
  for (int row = 5; row <= 15; row += 2) title += t.Text(row, 80, 1);
  EXPECT_EQ(title, "NESTOR");
  EXPECT_EQ(t.Text(kLetterRow, 6, 67),
            "A          B          C          D          E          F          G");
  EXPECT_EQ(t.Text(kReserveLetterRow, 14, 45), "X                     Y                     Z");
}

TEST_F(NestorE2e, KeysMakeAPairARefusalKeepsTheCardAndCtrlReversesAColumn) {
  auto& t = Start();
  Nestor table;
  ASSERT_TRUE(PlayGame(table));

  // A card of another rank is refused and the first card stays in hand: the partner key
  // after the refusal makes the pair.
  Place a, b, misfit;
  ASSERT_TRUE(FindPair(table, a, b)) << "the deal of seed " << kSeed << " offers no pair";
  ASSERT_TRUE(FindMisfit(table, a, misfit));
  t.Send(KeyOf(a));
  ASSERT_TRUE(AwaitTable(table, KeyOf(a) + " chosen", KeyOf(a)));
  t.Send(KeyOf(misfit));
  t.Send(KeyOf(b));
  ASSERT_TRUE(MakePair(table, a, b));
  ASSERT_TRUE(AwaitTable(table, "the pair " + KeyOf(a) + KeyOf(b) + " removed"));

  // Esc cancels a choice.
  const Place source = AnySource(table);
  t.Send(KeyOf(source));
  ASSERT_TRUE(AwaitTable(table, KeyOf(source) + " chosen", KeyOf(source)));
  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitTable(table, "the choice cancelled"));

  // Ctrl+letter as the raw control byte: the column reversed, marked and chosen; its own
  // letter then cancels.
  const int c = ColumnToReverse(table);
  ASSERT_NE(c, 0);
  t.Send(CtrlKey(c));
  ASSERT_TRUE(Apply(table, Move::Reverse(c)));
  ASSERT_TRUE(AwaitTable(table, "column " + ColumnKey(c) + " reversed and chosen", ColumnKey(c)));
  t.Send(ColumnKey(c));
  ASSERT_TRUE(AwaitTable(table, "the reversed column's choice cancelled"));
  // Used up: Ctrl+letter only chooses now.
  t.Send(CtrlKey(c));
  ASSERT_TRUE(AwaitTable(table, "column " + ColumnKey(c) + " chosen, not reversed back",
                         ColumnKey(c)));
  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitTable(table, "the choice cancelled"));
  EXPECT_TRUE(t.running());
}

TEST_F(NestorE2e, ClicksStandForTheKeysAndARightClickReversesAColumn) {
  auto& t = Start();
  Nestor table;
  ASSERT_TRUE(PlayGame(table));

  Place a, b;
  ASSERT_TRUE(FindPair(table, a, b)) << "the deal of seed " << kSeed << " offers no pair";
  t.Send(ClickOn(b));
  ASSERT_TRUE(AwaitTable(table, KeyOf(b) + " clicked", KeyOf(b)));
  t.Send(ClickOn(a));
  ASSERT_TRUE(MakePair(table, a, b));
  ASSERT_TRUE(AwaitTable(table, "the pair clicked away"));

  // A right click on a column reverses it (once) and then chooses it; a click on the chosen
  // column cancels.
  const int c = ColumnToReverse(table);
  ASSERT_NE(c, 0);
  t.Send(RightClick(14, ColumnColumn(c) + 2));
  ASSERT_TRUE(Apply(table, Move::Reverse(c)));
  ASSERT_TRUE(AwaitTable(table, "column " + ColumnKey(c) + " right-clicked", ColumnKey(c)));
  t.Send(RightClick(5, ColumnColumn(c) + 8));
  ASSERT_TRUE(AwaitTable(table, "the second right click cancels, the order stays"));

  // The Help text opens the help screen; a key takes it away again.
  ASSERT_TRUE(Settle());
  const std::string at_rest = t.ScreenText();
  t.Send(pty::MouseClick(21, 74));
  ASSERT_TRUE(Await(
      [&] {
        return t.Row(1).find("Nestor") != std::string::npos &&
               t.Row(2).find("Forty-nine cards") != std::string::npos;
      },
      "Nestor's help screen"));
  t.Send(" ");
  ASSERT_TRUE(Await([&] { return t.ScreenText() == at_rest; }, "the game screen back after the help"));

  // The Quit text ends the game.
  t.Send(pty::MouseClick(19, 72));
  ASSERT_TRUE(AwaitScoreBox(2, "a Novice"));
}

TEST_F(NestorE2e, EscEndsTheGameTheScoreIsEnteredAndTheMainMenuComesBackOnNestor) {
  auto& t = Start();
  Nestor table;
  ASSERT_TRUE(PlayGame(table));
  Place a, b;
  ASSERT_TRUE(FindPair(table, a, b)) << "the deal of seed " << kSeed << " offers no pair";
  t.Send(KeyOf(a));
  t.Send(KeyOf(b));
  ASSERT_TRUE(MakePair(table, a, b));
  ASSERT_TRUE(AwaitTable(table, "one pair removed"));
  // With a card in hand Esc only cancels; with none it ends the game.
  const Place source = AnySource(table);
  t.Send(KeyOf(source));
  ASSERT_TRUE(AwaitTable(table, KeyOf(source) + " chosen", KeyOf(source)));
  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitTable(table, "the choice cancelled, the game goes on"));
  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitScoreBox(table.Score(), "a Novice"));
  EXPECT_EQ(table.Score(), 2);
  t.Send(" ");
  ASSERT_TRUE(Await([&] { return t.Text(5, 5, 17) == "Enter your name :"; }, "the name entry"));
  t.Send("Nestor");
  t.Send(keys::kEnter);
  ASSERT_TRUE(Await([&] { return t.Text(6, 6, 3) == "==>"; }, "the table with the new entry"));
  EXPECT_NE(t.Row(6).find("Nestor"), std::string::npos) << t.Dump();
  EXPECT_TRUE(HasFile(dir().game(), "HISCORE.4"));
  t.Send(" ");
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Await(
      [&] {
        return BarRows(layout::kMainFirstItem, 6, layout::kMainFrameColumn) ==
               std::vector<int>{layout::kMainFirstItem + 3};
      },
      "the main menu bar on Nestor"));
}

}  // namespace
}  // namespace korvane::e2e::nestor
