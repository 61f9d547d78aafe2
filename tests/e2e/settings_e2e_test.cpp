// Assist mode and the settings file in the real binary: --assist and the file turn it on (the
// help screens show its keys), the file starts the toggles, and a faulty file is told while
// the game starts with the defaults.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/korvane_session.h"
#include "pty/captured_run.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;
using namespace layout;
namespace keys = pty::keys;

constexpr char kUndoLine[] = "Backspace  undo    Ctrl+Y  redo";

fs::path SettingsFile(const TempGameDir& dir) {
  return fs::path(dir.home()) / ".config" / "korvane" / "settings";
}

void WriteSettings(const TempGameDir& dir, const std::string& bytes) {
  fs::create_directories(SettingsFile(dir).parent_path());
  std::ofstream(SettingsFile(dir), std::ios::binary) << bytes;
}

// Without a terminal the run ends at once, so its stderr shows what was told before the
// terminal would have been taken.
TEST(SettingsE2e, AFaultyFileIsNamedLineByLineBeforeTheTerminalIsTaken) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> told;  // after "korvane: <file>"
  } cases[] = {
      {"a good file is silent", "assist = on\n# quiet\nsound = off\n", {}},
      {"faults", "assist = on\nsound = loud\ncolour = on\n",
       {":2: sound is 'loud'; it is on or off",
        ":3: there is no setting 'colour'; the settings are assist, winnable-deals, sound and "
        "mouse",
        ": none of its settings are used; the game starts with the defaults"}},
      {"a name twice", "mouse = on\nmouse = on\n",
       {":2: mouse is set twice (first on line 1)",
        ": none of its settings are used; the game starts with the defaults"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempGameDir dir(true);
    WriteSettings(dir, c.bytes);
    const pty::CapturedRun run = pty::RunCaptured(KORVANE_BINARY, {}, KorvaneEnvironment(dir));
    ASSERT_TRUE(run.finished);
    std::string expected;
    for (const std::string& line : c.told)
      expected += "korvane: " + SettingsFile(dir).string() + line + "\n";
    EXPECT_EQ(run.err.substr(0, expected.size()), expected) << run.err;
    EXPECT_NE(run.err.find("not a terminal", expected.size()), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // A folder in its place: one line, and the defaults.
  TempGameDir dir(true);
  fs::create_directories(SettingsFile(dir));
  const pty::CapturedRun run = pty::RunCaptured(KORVANE_BINARY, {}, KorvaneEnvironment(dir));
  EXPECT_EQ(run.err.rfind("korvane: " + SettingsFile(dir).string() +
                              ": it cannot be read (it is a folder, not a plain file); the game "
                              "starts with the defaults\n",
                          0),
            0u)
      << run.err;
}

class SettingsSession : public KorvaneTest {
 protected:
  // From the main menu into a deal of Klondike, then its help screen by its key.
  ::testing::AssertionResult OpenHelpInKlondike() {
    term().Send("k");
    term().Send("p");
    if (auto dealt = Await([&] { return term().Text(3, 80, 1) == "K"; }, "the Klondike deal");
        !dealt)
      return dealt;
    if (auto settled = Settle(); !settled) return settled;
    term().Send("I");
    return Await([&] { return term().Text(25, 25, 32) == "Press any key or click to return"; },
                 "the help screen");
  }
  bool ShowsAssistKeys() { return term().ScreenText().find(kUndoLine) != std::string::npos; }
};

// Assist mode, from the command line or from the file, shows in the game's help; without it
// the help is as it always was.
TEST_F(SettingsSession, AssistModeFromEitherPlaceShowsItsKeysInTheHelp) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string file;  // empty: none
    bool assist;
  } cases[] = {
      {"neither", {}, "", false},
      {"--assist", {"--assist"}, "", true},
      {"the file", {}, "assist = on\n", true},
      {"--assist over assist = off", {"--assist"}, "assist = off\n", true},
      {"a faulty file turns nothing on", {}, "assist = on\nassist = on\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Options options;
    options.args = c.args;
    const std::string file = c.file;
    options.prepare = [file](const TempGameDir& dir, pty::Launch&) {
      if (!file.empty()) WriteSettings(dir, file);
    };
    Start(options);
    ASSERT_TRUE(AwaitMainMenu());
    ASSERT_TRUE(OpenHelpInKlondike());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ShowsAssistKeys(), c.assist) << term().Dump();
  }
}

// The file starts the toggles off, and they stay as the player leaves them.
TEST_F(SettingsSession, TheFileStartsTheToggles) {
  Options options;
  options.prepare = [](const TempGameDir& dir, pty::Launch&) {
    WriteSettings(dir, "sound = off\nmouse = off\n");
  };
  auto& t = Start(options);
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Await([&] { return t.Text(kSoundLabelRow, kLabelColumn, 15) == "Sound: Off - F2"; },
                    "sound off at the start"));
  EXPECT_EQ(t.Text(kMouseLabelRow, kLabelColumn, 15), "Mouse: Off - F1") << t.Dump();
}

}  // namespace
}  // namespace korvane::e2e
