// A terminal whose locale is not UTF-8 (Latin-1 here): frames in the terminal's line-drawing
// set, suits by their initials, so that menus and cards still read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "e2e/klondike_screen.h"

namespace korvane::e2e::klondike {
namespace {

namespace keys = pty::keys;

// A Latin-1 locale of our own, compiled into `folder` (LOCPATH finds it there): the machine
// need not have one installed.
::testing::AssertionResult MakeLatin1Locale(const std::string& folder) {
  const std::string command =
      "localedef -i en_US -f ISO-8859-1 '" + folder + "/en_US.ISO-8859-1' >/dev/null 2>&1";
  if (system(command.c_str()) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "localedef could not make a Latin-1 locale (the Debian package locales holds "
            "its sources)";
}

std::string Repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

const char kSuitInitials[] = "CDHS";
const char* const kRanks[14] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

TEST_F(KlondikeTest, ALatin1TerminalShowsFramesAndSuitsItCanDraw) {
  TempGameDir locales(false);
  ASSERT_TRUE(MakeLatin1Locale(locales.home()));
  Options options;
  options.env = {"LC_ALL=en_US.ISO-8859-1", "LOCPATH=" + locales.home()};
  options.utf8_terminal = false;
  auto& t = Start(options);

  // The main menu's frame in the line-drawing set (read back as box glyphs by the emulator).
  ASSERT_TRUE(Await(
      [&] {
        return t.Text(layout::kMainTop, layout::kMainTitleColumn, 9) == " Korvane " &&
               t.Text(layout::kMainTop, layout::kMainFrameColumn, 1) == "┌" &&
               t.Text(layout::kMainTop + 7, layout::kMainFrameColumn, 1) == "└" &&
               t.Text(layout::kMainFirstItem, layout::kMainFrameColumn, 1) == "│";
      },
      "the main menu framed in line drawing"));

  t.Send(keys::kF2);  // sound off: a quick deal
  t.Send(keys::kEnter);
  t.Send("p");
  // Pile A's one card, face up: its index, rank then suit initial, and the frame round it.
  const Klondike dealt = FirstDeal(kSeed);
  const int card = dealt.pile(1).last();
  const std::string index = std::string(kRanks[RankOf(card)]) + kSuitInitials[(card - 1) / 13];
  const std::string top = index + Repeat("─", 10 - 1 - int(index.size())) + "┐";
  const int row = kTableauRow, column = PileColumn(1);
  ASSERT_TRUE(Await(
      [&] {
        return t.Text(row, column, 10) == top && t.Text(row + 1, column, 1) == "│" &&
               t.Text(row + 1, column + 9, 1) == "│";
      },
      "pile A's card with the index " + index + " in a line-drawn frame"));
}

}  // namespace
}  // namespace korvane::e2e::klondike
