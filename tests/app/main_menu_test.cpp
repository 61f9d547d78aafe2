#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/assist_help.h"
#include "app/exit_program.h"
#include "app/main_menu.h"
#include "pc/keyboard.h"
#include "scores/statistics_file.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using platform::ExtendedKey;

// Runs the program until it ends or waits for input the script does not have.
struct ProgramRun {
  bool ended = false;
  int status = -1;
};

ProgramRun RunProgram(testing::TestPc& t, const app::RunChoices& choices = {},
                      scores::PlayRecord* record = nullptr) {
  ProgramRun run;
  app::ConnectServices(*t.ctx, choices);
  try {
    app::RunKorvane(*t.ctx, record, choices);
  } catch (const platform::ProgramExit& exit) {
    run.ended = true;
    run.status = exit.status;
  } catch (const platform::ScriptExhausted&) {
  }
  return run;
}

// A game directory holding copies of the built data files, minus some; removed afterwards.
struct DataDirWithout : testing::TempFolder {
  explicit DataDirWithout(const std::vector<std::string>& missing)
      : TempFolder("korvane-data") {
    for (const auto& entry : fs::directory_iterator(KORVANE_DATA_DIR)) {
      const std::string name = entry.path().filename().string();
      if (std::find(missing.begin(), missing.end(), name) == missing.end())
        fs::copy_file(entry.path(), path / name);
    }
  }
};


std::string Screen(const testing::TestPc& t) { return testing::DumpPage(t.pc->video); }

TEST(MainMenu, StartsOnTheBackgroundWithTheMenuAndToggles) {
  testing::TestPc t;
  const ProgramRun run = RunProgram(t);
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(t.Text(8, 38, 46), " Korvane ");
  EXPECT_EQ(t.Text(9, 32, 40), " Klondike");
  EXPECT_EQ(t.Text(14, 32, 43), " Exit to DOS");
  EXPECT_EQ(t.Attr(9, 33), 0x0D);  // the bar on Klondike: light magenta on black
  EXPECT_EQ(t.Text(14, 2, 16), "Mouse: On  - F1");
  EXPECT_EQ(t.Text(16, 2, 16), "Sound: On  - F2");
  EXPECT_EQ(t.ctx->mouse_on, 1);
  EXPECT_EQ(t.ctx->sound_on, 1);
  EXPECT_EQ(t.ctx->emblem[1], "Tesvik");
  EXPECT_EQ(t.ctx->emblem[3], "  QX  ");
}

TEST(MainMenu, EscAndExitToDosEndWithTheFarewell) {
  for (const std::string& key : {std::string("\x1b"), std::string("e")}) {
    testing::TestPc t;
    t.Key(key);
    const ProgramRun run = RunProgram(t);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(t.Text(2, 1, int(std::string(app::kFarewell).size())), app::kFarewell);
    EXPECT_EQ(t.Attr(2, 1), 0x01);
    for (int row : {1, 3, 25}) EXPECT_EQ(t.Text(row), std::string(80, ' '));
    EXPECT_EQ(t.pc->bios.cursor(0).row, 3);
    EXPECT_EQ(t.pc->bios.active_page(), 0);
    EXPECT_EQ(t.pc->bios.visual_page(), 0);
  }
}

TEST(MainMenu, GameMenusCarryTheirTitles) {
  struct Case {
    std::string key;
    std::string title;
    int column;
  } cases[] = {
      {"\r", " Klondike ", 44},
      {"c", " Castle ", 46},
      {"A", " Calculation ", 43},
  };
  for (const Case& c : cases) {
    testing::TestPc t;
    t.Key(c.key);
    RunProgram(t);
    EXPECT_EQ(t.Text(12, c.column, c.column + int(c.title.size()) - 1), c.title) << c.title;
    EXPECT_EQ(t.Text(13, 39, 48), " Play Game");
    EXPECT_EQ(t.ctx->windows.window_depth, 1);
  }
}

TEST(MainMenu, EscInTheGameMenuBringsBackTheMainMenuAsItWas) {
  testing::TestPc t;
  t.Key(ExtendedKey(platform::scan::kDown));
  t.Key(ExtendedKey(platform::scan::kDown));
  RunProgram(t);
  const std::string main_menu = Screen(t);
  testing::TestPc u;
  u.Key(ExtendedKey(platform::scan::kDown));
  u.Key(ExtendedKey(platform::scan::kDown));
  u.Key("\r");
  u.Key("\x1b");
  RunProgram(u);
  EXPECT_EQ(Screen(u), main_menu);  // Calculation still highlighted, nothing else changed
  EXPECT_EQ(u.ctx->windows.window_depth, 0);
}

// Whether page 0 shows exactly the cells of a data file's image.
bool ShowsImage(const testing::TestPc& t, const std::string& dos_name) {
  const auto image = t.pc->files.ReadDataFile(dos_name);
  if (!image || image->size() < 7 + 4000) return false;
  for (int i = 0; i < 2000; ++i) {
    const platform::Cell cell = t.pc->video.GetCellAt(0, i);
    if (cell.ch != (*image)[7 + 2 * i] || cell.attr != (*image)[8 + 2 * i]) return false;
  }
  return true;
}

TEST(MainMenu, InstructionsShowTheHelpScreenAndPutTheMenuBack) {
  testing::TestPc t;
  t.Key("\r");
  RunProgram(t);
  const std::string game_menu = Screen(t);

  testing::TestPc u;
  u.Key("\r");
  u.Key("i");
  RunProgram(u);
  EXPECT_TRUE(ShowsImage(u, "Help1."));

  testing::TestPc w;
  w.Key("\r");
  w.Key("i");
  w.Key(ExtendedKey(platform::scan::kF5));  // any key, an extended one too
  RunProgram(w);
  EXPECT_EQ(Screen(w), game_menu);
  EXPECT_EQ(w.Attr(13, 39), 0x0E);  // Play Game highlighted again (yellow on black)
}

TEST(MainMenu, AClickEndsTheHelpScreenOnlyWhenLetGo) {
  testing::TestPc t;
  t.Key("s");
  t.Key("i");
  t.console.QueueMouse(3, 3, 1);
  RunProgram(t);
  EXPECT_TRUE(ShowsImage(t, "Help5.")) << Screen(t);  // still on the help screen while held
  testing::TestPc u;
  u.Key("s");
  u.Key("i");
  u.Click(3, 3);
  RunProgram(u);
  EXPECT_EQ(u.Text(12, 44, 55), " Storehouse ");
}

TEST(MainMenu, ShellEscapeShowsTheBannerAndRestoresTheScreen) {
  testing::TestPc t;
  RunProgram(t);
  const std::string before = Screen(t);

  testing::TestPc u;
  std::string during;
  int shells = 0;
  u.pc->shell_program = [&] {
    during = u.Text(1, 1, 32);
    ++shells;
    return true;
  };
  u.Key("@");
  u.Key("@");  // twice in a row: page 2 is simply overwritten
  RunProgram(u);
  EXPECT_EQ(shells, 2);
  EXPECT_EQ(during, "Type 'exit' to return to Korvane");
  EXPECT_EQ(u.console.suspends(), 2);
  EXPECT_EQ(u.console.resumes(), 2);
  EXPECT_EQ(Screen(u), before);
}

TEST(MainMenu, TogglesInTheMenu) {
  testing::TestPc t;
  t.Key(ExtendedKey(platform::scan::kF1));
  t.Key(ExtendedKey(platform::scan::kF2));
  RunProgram(t);
  EXPECT_EQ(t.Text(14, 2, 16), "Mouse: Off - F1");
  EXPECT_EQ(t.Text(16, 2, 16), "Sound: Off - F2");
  EXPECT_EQ(t.ctx->mouse_on, 0);
  EXPECT_EQ(t.ctx->sound_on, 0);
  EXPECT_EQ(t.Attr(9, 33), 0x0D);  // the bar stays on Klondike
}

TEST(MainMenu, AClickOnAnItemPicksIt) {
  testing::TestPc t;
  t.Click(10, 35);  // "Castle"
  RunProgram(t);
  EXPECT_EQ(t.Text(12, 46, 53), " Castle ");
}

TEST(MainMenu, LowerCaseQEndsAtOnceWithTheMenuOnScreen) {
  testing::TestPc t;
  t.Key("q");
  const ProgramRun run = RunProgram(t);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(t.Text(8, 38, 46), " Korvane ");
}

TEST(MissingFile, ABackgroundImageMissingEndsWithTheMessage) {
  const DataDirWithout dir({"Korvane.img"});
  testing::TestPc t({.data_dir = dir.path});
  const ProgramRun run = RunProgram(t);
  ASSERT_TRUE(run.ended);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(t.Text(1, 1, 14), "Korvane error:");
  EXPECT_EQ(t.Attr(1, 1), 0x0C);
  EXPECT_EQ(t.Text(3, 1, 66),
            "I could not find the file Korvane.img in the current directory.   ");
  EXPECT_EQ(t.Attr(3, 1), 0x0B);
  EXPECT_EQ(t.Text(4, 1, 63), "Please make sure that the file is present, then re-run Korvane.");
  EXPECT_EQ(t.pc->bios.cursor(0).row, 6);
  EXPECT_EQ(t.pc->bios.cursor(0).column, 1);
  EXPECT_TRUE(t.pc->bios.cursor_visible());
}

// The first line names where the file was looked for: with KORVANE_HOME set that folder
// alone, not the working directory.
TEST(MissingFile, TheFirstLineNamesTheFolderLookedIn) {
  const struct {
    bool korvane_home;
    const char* line3;
  } cases[] = {
      {false, "I could not find the file Korvane.img in the current directory."},
      {true, "I could not find the file Korvane.img in the folder KORVANE_HOME names."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line3);
    const DataDirWithout dir({"Korvane.img"});
    testing::TestPc t({.data_dir = dir.path});
    if (c.korvane_home) {
      const char* old = std::getenv("KORVANE_HOME");
      const std::string saved = old ? old : "";
      setenv("KORVANE_HOME", dir.path.c_str(), 1);
      t.pc->files = platform::GameDirectory::Locate({});
      if (old) {
        setenv("KORVANE_HOME", saved.c_str(), 1);
      } else {
        unsetenv("KORVANE_HOME");
      }
      ASSERT_TRUE(t.pc->files.named_by_variable());
    }
    ASSERT_TRUE(RunProgram(t).ended);
    const std::string line3 = c.line3;
    EXPECT_EQ(t.Text(3, 1, int(line3.size()) + 1), line3 + " ");
    EXPECT_EQ(t.Text(4, 1, 63), "Please make sure that the file is present, then re-run Korvane.");
    EXPECT_EQ(t.Text(1, 1, 14), "Korvane error:");
  }
}

TEST(MissingFile, AMissingHelpFileIsNamedWithoutItsDot) {
  const DataDirWithout dir({"Help4"});
  testing::TestPc t({.data_dir = dir.path});
  t.Key("n");
  t.Key("i");
  const ProgramRun run = RunProgram(t);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(t.Text(3, 1, 32), "I could not find the file Help4 ");
  EXPECT_EQ(t.pc->bios.cursor(0).row, 6);
}

TEST(MissingFile, AnImageThatPointsOutsideThePageIsRefused) {
  const DataDirWithout data({"Korvane.img"});
  const fs::path& dir = data.path;
  // Header: segment 0000, offset 0, 4000 bytes: that would be the interrupt table.
  std::vector<unsigned char> bad = {0xFD, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x0F};
  bad.resize(7 + 4000, 0x41);
  std::ofstream(dir / "Korvane.img", std::ios::binary)
      .write(reinterpret_cast<const char*>(bad.data()), std::streamsize(bad.size()));
  testing::TestPc t({.data_dir = dir});
  const ProgramRun run = RunProgram(t);
  ASSERT_TRUE(run.ended);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(t.Text(1, 1, 14), "Korvane error:");
  EXPECT_NE(t.Text(3).find("Korvane.img"), std::string::npos);
}

// A data file the loader refuses: a help screen whose header aims at the page that keeps the
// menu, and a background far larger than any image (sparse, so it costs no disk; refused
// before it is read). The reason is on the screen whole, the advice after it.
TEST(MissingFile, ARefusedDataFileEndsWithItsWholeReason) {
  const struct {
    const char* file;
    std::vector<std::string> keys;
    const char* reason;
  } cases[] = {
      {"Help1", {"\r", "i"},
       "I could not load the file Help1.: its header puts it at B900:0000, on page 1 of the "
       "video memory, but it belongs on page 0."},
      {"Korvane.img", {},
       "I could not load the file Korvane.img: it is 4294967296 bytes long, more than the 4103 "
       "of any screen image."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const DataDirWithout data({c.file});
    const fs::path file = data.path / c.file;
    if (std::string(c.file) == "Help1") {
      std::vector<unsigned char> image = {0xFD, 0x00, 0xB9, 0x00, 0x00, 0xA0, 0x0F};
      image.resize(7 + 4000, 0x41);
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    } else {
      std::ofstream(file, std::ios::binary) << "\xFD\x00\xB8\x00\x00\xA0\x0F";
      fs::resize_file(file, std::uintmax_t{1} << 32);
    }
    testing::TestPc t({.data_dir = data.path});
    for (const std::string& key : c.keys) t.Key(key);
    const ProgramRun run = RunProgram(t);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(t.Text(1, 1, 14), "Korvane error:");
    // Rows 3 and 4 hold the reason, broken between words; the advice follows on row 5.
    std::string reason = t.Text(3);
    reason.erase(reason.find_last_not_of(' ') + 1);
    std::string rest = t.Text(4);
    rest.erase(rest.find_last_not_of(' ') + 1);
    EXPECT_EQ(reason + " " + rest, c.reason);
    EXPECT_EQ(t.Text(5, 1, 56), "Please replace it with a good copy, then re-run Korvane.");
    EXPECT_EQ(t.pc->bios.cursor(0).row, 7);
  }
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

TEST(MainMenu, HighScoresShowTheTableBetweenPageCopies) {
  testing::TestPc t;
  t.Key("\r");
  RunProgram(t);
  const std::string game_menu = Screen(t);

  testing::TestPc u;
  std::ofstream(u.scores_dir / "HiScore.1", std::ios::binary)
      << "\"12-01-2026\",\"Ada                      a Master       \",31\r\n";
  u.Key("\r");
  u.Key("h");
  RunProgram(u);
  EXPECT_EQ(u.Text(2, 30, 53), "Hi Scores for  Klondike ");
  EXPECT_EQ(u.Text(6, 10, 22), "12-01-2026   ");
  EXPECT_EQ(u.Text(6, 24, 26), "Ada");
  EXPECT_EQ(u.Text(6, 64, 66), " 31");

  testing::TestPc w;
  w.Key("\r");
  w.Key("h");
  w.Key("x");
  RunProgram(w);
  EXPECT_EQ(Screen(w), game_menu);  // and Play Game is highlighted again
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

TEST(MainMenu, AfterAGameTheMenuComesBackOnItWithSoundOnAgain) {
  testing::TestPc t;
  t.Key(ExtendedKey(platform::scan::kF2));  // sound off
  t.Key("\r");                              // Klondike
  t.Key("\r");                              // Play Game
  t.Key("\x1b");                            // end the game at once: score 0
  t.Key(" ");                               // leave the score box
  RunProgram(t);
  EXPECT_EQ(t.Text(16, 2, 16), "Sound: On  - F2");
  EXPECT_EQ(t.ctx->sound_on, 1);
  EXPECT_EQ(t.Text(8, 38, 46), " Korvane ");
  EXPECT_EQ(t.Attr(9, 33), 0x0D);  // the bar on Klondike, the game just played
  EXPECT_EQ(t.ctx->rank_title, "a Very Bad Player");
  EXPECT_EQ(t.ctx->windows.window_depth, 0);
  EXPECT_FALSE(std::filesystem::exists(t.scores_dir / "HiScore.1"));  // 0 never enters
}

// Play Game closes the game menu and deals that game: the run is left waiting for the game's
// first key, with the game's title down the last column.
TEST(MainMenu, PlayGameDealsEachGame) {
  struct Case {
    std::string hot_key, title;
    int first_row;
  };
  const std::vector<Case> cases = {{"k", "KLONDIKE", 3}, {"c", "CASTLE", 5}, {"a", "CALCULATION", 1},
                                   {"n", "NESTOR", 5},   {"s", "STOREHOUSE", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    testing::TestPc t;
    t.Key(c.hot_key);
    t.Key("p");
    RunProgram(t);
    EXPECT_EQ(t.ctx->windows.window_depth, 0);
    std::string title;
    for (int i = 0; i < int(c.title.size()); ++i) title += t.Text(c.first_row + 2 * i, 80, 80);
    EXPECT_EQ(title, c.title);
  }
}

app::RunChoices AssistOn(bool winnable_deals = false) {
  app::RunChoices choices;
  choices.assist.on = true;
  choices.assist.winnable_deals = winnable_deals;
  return choices;
}

// Whether the assist keys' box stands over the help screen, its lines in it.
bool ShowsAssistHelp(const testing::TestPc& t) {
  for (std::size_t i = 0; i < app::kAssistHelpLines.size(); ++i) {
    const std::string_view line = app::kAssistHelpLines[i];
    const int row = app::kAssistHelpTop + int(i), col = app::kAssistHelpLeft + 1;
    if (t.Text(row, col, col + int(line.size()) - 1) != line) return false;
  }
  return true;
}

bool InAssistBox(int row, int col) {
  return row >= app::kAssistHelpTop - 1 && row <= app::kAssistHelpBottom + 1 &&
         col >= app::kAssistHelpLeft - 1 && col <= app::kAssistHelpRight + 1;
}

// With assist on, every help screen gains the box with the assist keys, and nothing else of it
// changes; with assist off it is the image alone (the golden screens hold it cell by cell).
TEST(MainMenu, WithAssistOnTheHelpScreenGainsTheAssistKeysOnly) {
  for (int game = 1; game <= 5; ++game) {
    SCOPED_TRACE(game);
    const auto keys = [&](testing::TestPc& t) {
      for (int k = 1; k < game; ++k) t.Key(ExtendedKey(platform::scan::kDown));
      t.Key("\r");
      t.Key("i");
    };
    testing::TestPc off;
    keys(off);
    RunProgram(off);
    ASSERT_TRUE(ShowsImage(off, "Help" + std::to_string(game) + "."));
    EXPECT_FALSE(ShowsAssistHelp(off));

    testing::TestPc on;
    keys(on);
    RunProgram(on, AssistOn());
    EXPECT_TRUE(ShowsAssistHelp(on)) << Screen(on);
    EXPECT_EQ(on.Text(app::kAssistHelpTop - 1, app::kAssistHelpLeft,
                      app::kAssistHelpLeft + int(app::kAssistHelpTitle.size()) + 1),
              "[" + std::string(app::kAssistHelpTitle) + "]");
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        if (!InAssistBox(row, col)) {
          ASSERT_EQ(on.Text(row, col, col), off.Text(row, col, col)) << row << "," << col;
          ASSERT_EQ(on.Attr(row, col), off.Attr(row, col)) << row << "," << col;
        }
  }
}

// The help a game shows on its own key comes through the services the menus connect: it
// knows the run's assist too, and the table comes back after it.
TEST(MainMenu, TheHelpKeyInAGameShowsTheAssistKeysWhenTheRunHasThem) {
  for (const bool assist : {false, true}) {
    SCOPED_TRACE(assist);
    testing::TestPc t;
    t.Key("k");
    t.Key("p");
    t.Key("I");
    RunProgram(t, assist ? AssistOn() : app::RunChoices{});
    ASSERT_TRUE(ShowsImage(t, "Help1.") || ShowsAssistHelp(t)) << Screen(t);
    EXPECT_EQ(ShowsAssistHelp(t), assist) << Screen(t);
  }
}

// The settings file starts the toggles; from then on they are the player's, kept from one
// game to the next. Without a setting, every return to the main menu turns sound on and finds
// the mouse afresh, as ever.
TEST(MainMenu, TogglesStartAsTheSettingsSayAndKeepThePlayersChoiceAfterAGame) {
  struct Case {
    const char* what;
    std::optional<bool> sound, mouse;
    std::vector<std::string> keys_before_the_game;
    const char* mouse_after;
    const char* sound_after;
  };
  const std::string f1 = ExtendedKey(platform::scan::kF1), f2 = ExtendedKey(platform::scan::kF2);
  const Case cases[] = {
      {"no settings: sound on again, the mouse found again", std::nullopt, std::nullopt,
       {f1, f2}, "Mouse: On  - F1", "Sound: On  - F2"},
      {"off in the file, untouched", false, false, {}, "Mouse: Off - F1", "Sound: Off - F2"},
      {"off in the file, turned on", false, false, {f1, f2}, "Mouse: On  - F1",
       "Sound: On  - F2"},
      {"on in the file, turned off", true, true, {f1, f2}, "Mouse: Off - F1",
       "Sound: Off - F2"},
      {"only sound in the file", false, std::nullopt, {f1}, "Mouse: On  - F1",
       "Sound: Off - F2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::RunChoices choices;
    choices.sound = c.sound;
    choices.mouse = c.mouse;
    testing::TestPc start;
    RunProgram(start, choices);
    EXPECT_EQ(start.Text(14, 2, 16), c.mouse == false ? "Mouse: Off - F1" : "Mouse: On  - F1");
    EXPECT_EQ(start.Text(16, 2, 16), c.sound == false ? "Sound: Off - F2" : "Sound: On  - F2");
    EXPECT_EQ(start.ctx->sound_on, c.sound == false ? 0 : 1);

    testing::TestPc t;
    for (const std::string& key : c.keys_before_the_game) t.Key(key);
    t.Key("\r");     // Klondike
    t.Key("\r");     // Play Game
    t.Key("\x1b");   // ends the game at once: score 0
    t.Key(" ");      // leaves the score box
    RunProgram(t, choices);
    ASSERT_EQ(t.Text(8, 38, 46), " Korvane ");
    EXPECT_EQ(t.Text(14, 2, 16), c.mouse_after);
    EXPECT_EQ(t.Text(16, 2, 16), c.sound_after);
    EXPECT_EQ(t.ctx->mouse_on, std::string(c.mouse_after).find("On") != std::string::npos);
    EXPECT_EQ(t.ctx->sound_on, std::string(c.sound_after).find("On") != std::string::npos);
  }
}

// A game played with winnable deals only is counted so; with assist off the setting is
// nothing, and the game counts as any other.
TEST(MainMenu, TheStatisticsTellAGameDealtOnlyWinnableDeals) {
  app::RunChoices winnable_without_assist;
  winnable_without_assist.assist.winnable_deals = true;
  struct Case {
    app::RunChoices choices;
    int64_t winnable_played;
  } cases[] = {{{}, 0}, {winnable_without_assist, 0}, {AssistOn(false), 0}, {AssistOn(true), 1}};
  for (const Case& c : cases) {
    testing::TempFolder folder;
    scores::PlayRecord record(folder.path);
    testing::TestPc t;
    t.Key("n");  // Nestor
    t.Key("p");
    t.Key("\x1b");
    if (c.choices.assist.on) t.Key("y");  // gives the deal up where the game asks first
    t.Key(" ");
    RunProgram(t, c.choices, &record);
    ASSERT_EQ(t.Text(8, 38, 46), " Korvane ") << Screen(t);
    EXPECT_TRUE(record.problems().empty());
    scores::PlayStatistics stats;
    std::string problem;
    ASSERT_EQ(scores::LoadStatistics(folder.path, stats, problem), scores::StatisticsRead::kRead)
        << problem;
    EXPECT_EQ(stats[3].played, 1);
    EXPECT_EQ(stats[3].winnable_played, c.winnable_played);
  }
}

}  // namespace
}  // namespace korvane
