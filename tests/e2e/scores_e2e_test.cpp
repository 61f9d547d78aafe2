// The whole road of a scoring game in the real binary: cards on the bases, the score box, the
// name entry, the high-score file written byte for byte, and the table in the game menu.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/klondike_screen.h"
#include "support/file_bytes.h"

namespace korvane::e2e::klondike {
namespace {

using namespace games::klondike;
namespace keys = pty::keys;

std::string Today() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char text[16];
  strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

std::string RankTitleFor(int score) {
  if (score <= 13) return "a Novice";
  if (score <= 26) return "an Apprentice";
  if (score <= 39) return "a Master";
  return score < 52 ? "an Expert" : "a Champion";
}

std::string Padded(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}

using testing::ReadBytes;

class ScoresE2e : public KlondikeTest {
 protected:
  // Puts every card that can go up from the piles onto its base, by keys, until none can.
  ::testing::AssertionResult PlayToTheBases(Klondike& table) {
    for (bool moved = true; moved;) {
      moved = false;
      for (int p = 1; p <= 7; ++p) {
        Selection selection;
        if (!Select(table, Source{From::kPile, p}, selection) ||
            !FitsOnBase(table, selection.moving))
          continue;
        const int card = selection.moving;
        if (!MoveToBase(table, selection))
          return ::testing::AssertionFailure() << "the rules model refuses " << CardName(card);
        term().Send(PileKey(p));
        term().Send("Z");
        if (auto r =
                AwaitTable(table, CardName(card) + " from pile " + PileKey(p) + " on its base");
            !r)
          return r;
        moved = true;
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The table screen: title, header, and entry 1 (the only one) with or without the marker.
  ::testing::AssertionResult AwaitTableScreen(const std::string& title, const std::string& entry,
                                              bool marked) {
    const std::string header = "   Date            Name                  Rank        Score";
    auto result = Await(
        [&] {
          return term().Text(2, 30, static_cast<int>(title.size())) == title &&
                 term().Text(4, 10, static_cast<int>(header.size())) == header &&
                 term().Text(6, 10, static_cast<int>(entry.size())) == entry &&
                 term().Text(6, 1, 9) == (marked ? "     ==> " : std::string(9, ' ')) &&
                 term().Row(7) == std::string(80, ' ');
        },
        "the table \"" + title + "\" with " + entry);
    if (!result) return result;
    const struct {
      int row, column;
      pty::Colour fg;
    } colours[] = {{2, 30, colour::kLightGreen},
                   {4, 13, colour::kLightMagenta},
                   {6, 10, colour::kYellow},
                   {6, 24, colour::kYellow}};
    for (const auto& c : colours) {
      const pty::CellInfo cell = term().Cell(c.row, c.column);
      if (!(cell.fg == c.fg) || !(cell.bg == colour::kBlack))
        return ::testing::AssertionFailure()
               << "row " << c.row << ", column " << c.column << ": fg " << cell.fg.ToString()
               << " bg " << cell.bg.ToString() << "\n"
               << term().Dump();
    }
    if (marked && !(term().Cell(6, 6).fg == colour::kLightGreen))
      return ::testing::AssertionFailure()
             << "marker fg " << term().Cell(6, 6).fg.ToString() << "\n"
             << term().Dump();
    return result;
  }
};

TEST_F(ScoresE2e, AScoringGameTakesTheNameWritesTheFileAndTheTableShowsIt) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  const ScreenCells start_menu = CellsOf(t);
  // Sound off makes the deal quick; the main menu must turn it on again after the game.
  t.Send(keys::kF2);
  ASSERT_TRUE(Await([&] { return t.Text(layout::kSoundLabelRow, 2, 15) == "Sound: Off - F2"; },
                    "sound off"));
  Klondike table;
  ASSERT_TRUE(PlayGame(table));
  ASSERT_TRUE(PlayToTheBases(table));
  const int score = table.Score();
  ASSERT_GE(score, 1) << "the deal of seed " << kSeed << " has no card for a base in its piles";
  const std::string title = RankTitleFor(score);

  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitScoreBox(score, title));
  t.Send(" ");

  // Name entry on a cleared screen: black on cyan, the cursor at the start of the field.
  const std::string blank_field(25, ' ');
  ASSERT_TRUE(Await(
      [&] {
        return t.Text(1, 10, 45) == "Congratulations ! You have made the top ten !" &&
               t.Text(5, 5, 17) == "Enter your name :" && t.Text(5, 25, 25) == blank_field &&
               t.cursor_row() == 5 && t.cursor_column() == 25 && t.cursor_visible();
      },
      "the name entry"));
  ASSERT_TRUE(Settle());
  for (const int row : {2, 3, 4, 6, 12, 25})
    EXPECT_EQ(t.Row(row), std::string(80, ' ')) << "row " << row << "\n" << t.Dump();
  EXPECT_EQ(t.Cell(1, 10).fg, colour::kYellow);
  EXPECT_EQ(t.Cell(5, 5).fg, colour::kCyan);
  EXPECT_EQ(t.Cell(5, 30).fg, colour::kBlack);
  EXPECT_EQ(t.Cell(5, 30).bg, colour::kCyan);

  t.Send("Ada");
  ASSERT_TRUE(
      Await([&] { return t.Text(5, 25, 25) == Padded("Ada", 25) && t.cursor_column() == 28; },
            "\"Ada\" in the field, the cursor after it"));
  const std::string date_before = Today();
  t.Send(keys::kEnter);
  const std::string name_field = Padded("Ada", 25) + Padded(title, 15);
  const std::string score_text = " " + std::to_string(score);
  const auto entry_for = [&](const std::string& date) {
    return date + "    " + name_field + score_text;
  };
  ASSERT_TRUE(Await([&] { return t.Text(6, 6, 3) == "==>"; }, "the table with the new entry"));
  // Today's date, read when the entry was made; either side of a midnight.
  const std::string date = t.Text(6, 10, 10);
  EXPECT_TRUE(date == date_before || date == Today()) << "date " << date;
  ASSERT_TRUE(AwaitTableScreen("Hi Scores for Klondike", entry_for(date), true));
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(t.cursor_visible()) << "the text cursor is left on after the entry";

  // The file, before the program has gone on: one CR LF line, the name and title in one field.
  const std::filesystem::path file = std::filesystem::path(dir().game()) / "HiScore.1";
  ASSERT_TRUE(std::filesystem::exists(file)) << "no " << file;
  EXPECT_EQ(ReadBytes(file),
            "\"" + date + "\",\"" + name_field + "\"," + std::to_string(score) + "\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(dir().game()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "left behind: " << entry.path();

  // A key goes back to the main menu, as at start-up: the bar on Klondike, sound on again.
  t.Send(" ");
  ASSERT_TRUE(AwaitCells(start_menu, "the main menu as at start-up"));

  // High Scores in the game menu reads the file afresh; the table goes and the menu is back.
  t.Send(keys::kEnter);
  ASSERT_TRUE(Await([&] { return GameMenuShown(" Klondike ", 44); }, "Klondike's game menu"));
  ASSERT_TRUE(Settle());
  const ScreenCells game_menu = CellsOf(t);
  t.Send("h");
  ASSERT_TRUE(AwaitTableScreen("Hi Scores for  Klondike ", entry_for(date), false));
  t.Send("x");
  ASSERT_TRUE(AwaitCells(game_menu, "the game menu back after the table"));
  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitMainMenu());
  t.Send(keys::kEsc);
  const auto status = t.WaitExit();
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

// A program run from a build folder (data in its share/korvane, no KORVANE_HOME) keeps its
// tables under XDG_DATA_HOME: removing and rebuilding the folder loses none.
TEST_F(ScoresE2e, TablesOfABuildTreesProgramOutliveTheBuildFolder) {
  char xdg_pattern[] = "/tmp/korvane-xdg-XXXXXX";
  ASSERT_NE(mkdtemp(xdg_pattern), nullptr);
  const std::filesystem::path xdg = xdg_pattern;
  struct RemovedAtEnd {
    std::filesystem::path folder;
    ~RemovedAtEnd() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } removed{xdg};
  std::filesystem::path build;
  Options options;
  options.unset = {"KORVANE_HOME"};
  options.env = {"XDG_DATA_HOME=" + xdg.string()};
  options.prepare = [&](const TempGameDir& dir, pty::Launch& launch) {
    const std::filesystem::path root = dir.root();
    build = root / "build";
    std::filesystem::create_directories(build / "share/korvane");
    std::filesystem::copy_file(KORVANE_BINARY, build / "korvane");
    for (const auto& entry : std::filesystem::directory_iterator(dir.game()))
      std::filesystem::copy_file(entry.path(), build / "share/korvane" / entry.path().filename());
    launch.program = (build / "korvane").string();
    launch.cwd = (root / "home").string();
  };

  auto& t = Start(options);
  ASSERT_TRUE(AwaitMainMenu());
  t.Send(keys::kF2);
  ASSERT_TRUE(Await([&] { return t.Text(layout::kSoundLabelRow, 2, 15) == "Sound: Off - F2"; },
                    "sound off"));
  Klondike table;
  ASSERT_TRUE(PlayGame(table));
  ASSERT_TRUE(PlayToTheBases(table));
  const int score = table.Score();
  ASSERT_GE(score, 1);
  t.Send(keys::kEsc);
  ASSERT_TRUE(AwaitScoreBox(score, RankTitleFor(score)));
  t.Send(" ");
  ASSERT_TRUE(Await([&] { return t.Text(5, 5, 17) == "Enter your name :"; }, "the name entry"));
  t.Send("Ada");
  ASSERT_TRUE(Await([&] { return t.Text(5, 25, 3) == "Ada"; }, "the name typed"));
  t.Send(keys::kEnter);
  ASSERT_TRUE(Await([&] { return t.Text(6, 6, 3) == "==>"; }, "the table with the new entry"));
  const std::string entry = t.Text(6, 10, 60);
  EXPECT_TRUE(std::filesystem::is_regular_file(xdg / "korvane/HiScore.1"));
  for (const auto& file : std::filesystem::directory_iterator(build / "share/korvane"))
    EXPECT_NE(file.path().filename().string().rfind("HiScore", 0), 0u) << file.path();

  // `make clean` and a rebuild: a new build folder, the same XDG_DATA_HOME.
  auto& again = Start(options);
  ASSERT_TRUE(AwaitMainMenu());
  again.Send(keys::kEnter);
  ASSERT_TRUE(Await([&] { return GameMenuShown(" Klondike ", 44); }, "Klondike's game menu"));
  again.Send("h");
  EXPECT_TRUE(Await([&] { return again.Text(6, 10, 60) == entry; }, "the entry kept: " + entry));
}

}  // namespace
}  // namespace korvane::e2e::klondike
