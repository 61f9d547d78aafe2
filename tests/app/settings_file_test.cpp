/*
 * Checks the settings parser on bytes in memory, then the file reader on real files, links,
 * folders and pipes made in a temporary folder. Both give a SettingsRead, whose settings and
 * problems are compared with a table row. A single fault is expected to discard every setting, so
 * rows with problems expect default settings. The parser's problems are compared as a whole list,
 * the reader's by the first entry.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_pc.h"

namespace korvane::app {
namespace {

namespace fs = std::filesystem;

// std::nullopt stands for a setting the text never names; false stands for one set to off.
PlayerSettings With(bool assist, bool winnable, std::optional<bool> sound,
                    std::optional<bool> mouse) {
  PlayerSettings s;
  s.assist = assist, s.winnable_deals = winnable, s.sound = sound, s.mouse = mouse;
  return s;
}

// Expected once, after the last fault, however many there are. It has no line number because it
// concerns the whole file.
constexpr char kDefaultsLine[] =
    "f: none of its settings are used; the game starts with the defaults";

struct ParseCase {
  const char* what;
  std::string bytes;
  PlayerSettings expected;
  std::vector<std::string> problems;  // the defaults line follows any of them
};

TEST(SettingsFile, GoodFilesGiveTheirSettingsAndBadOnesNameEveryFaultAndGiveTheDefaults) {
  const ParseCase cases[] = {
      {"empty", "", {}, {}},
      {"every setting", "assist = on\nwinnable-deals = on\nsound = off\nmouse = off\n",
       With(true, true, false, false), {}},
      {"blanks around, tabs, CR LF, comments, blank lines, no last line end",
       "# my settings\n\n   \t\n\tassist=on \r\n  # sound = on\nmouse\t=\ton", With(true, false,
       std::nullopt, true), {}},
      {"off is a value too", "assist = off\nsound = on\n", With(false, false, true, std::nullopt),
       {}},
      {"winnable deals alone are kept; they count only with assist on", "winnable-deals = on\n",
       With(false, true, std::nullopt, std::nullopt), {}},
      {"an unknown name", "assist = on\ncolour = on\n", {},
       {"f:2: there is no setting 'colour'; the settings are assist, winnable-deals, sound and "
        "mouse"}},
      {"names are not folded", "Assist = on\n", {},
       {"f:1: there is no setting 'Assist'; the settings are assist, winnable-deals, sound and "
        "mouse"}},
      {"a bad value", "assist = yes\nsound = on\n", {}, {"f:1: assist is 'yes'; it is on or off"}},
      {"values are not folded", "mouse = Off\n", {}, {"f:1: mouse is 'Off'; it is on or off"}},
      {"no value", "sound =\n", {}, {"f:1: sound is ''; it is on or off"}},
      {"a comment after the value is part of it", "assist = on # for undo\n", {},
       {"f:1: assist is 'on # for undo'; it is on or off"}},
      {"a line without '='", "assist on\n", {},
       {"f:1: not a setting: a line is 'name = value', blank, or a comment starting with #"}},
      {"no name", "= on\n", {},
       {"f:1: not a setting: a line is 'name = value', blank, or a comment starting with #"}},
      {"a name twice, even with the same value", "assist = on\n\nassist = on\n", {},
       {"f:3: assist is set twice (first on line 1)"}},
      {"every fault is named", "sound = loud\nx = 1\nsound = on\n", {},
       {"f:1: sound is 'loud'; it is on or off",
        "f:2: there is no setting 'x'; the settings are assist, winnable-deals, sound and mouse",
        "f:3: sound is set twice (first on line 1)"}},
      {"control bytes are never sent to the terminal, long text is cut",
       "assist = \x1b[2J" + std::string(60, 'x') + "\n", {},
       {"f:1: assist is '?[2J" + std::string(36, 'x') + "...'; it is on or off"}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingsRead read = ParseSettings(c.bytes, "f");
    EXPECT_EQ(read.settings, c.expected);
    std::vector<std::string> problems = c.problems;
    // Rows without problems skip this, so a good text must give an entirely empty list.
    if (!problems.empty()) problems.push_back(kDefaultsLine);
    EXPECT_EQ(read.problems, problems);
  }
}

// The make functions are lambdas without captures, which convert to a plain function pointer; the
// path therefore has to come in as an argument.
struct FileCase {
  const char* what;
  void (*make)(const fs::path& file);  // nullptr: no file at all
  PlayerSettings expected;
  std::string problem;  // after "<file>: "; empty: none
  bool refused_only_when_unreadable = false;  // root reads anything: no refusal then
};

// The folder is made first because opening a stream does not create one. The temporary stream
// closes at the end of its statement, so the bytes are written out before the caller goes on.
void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The far too long row writes 70 * 1024 = 71680 '#' bytes, a single comment line, so its length is
// the only reason to refuse it.
TEST(SettingsFile, TheFileIsReadWhereverItCanBeAndOtherwiseSaysWhy) {
  const FileCase cases[] = {
      {"no file: the defaults, silently", nullptr, {}, ""},
      {"a good file", [](const fs::path& f) { Write(f, "assist = on\n"); },
       With(true, false, std::nullopt, std::nullopt), ""},
      {"a link to a good file is followed",
       [](const fs::path& f) {
         // Written before the link is made, since this call also creates the folder the link goes
         // into.
         Write(f.parent_path() / "kept-elsewhere", "mouse = off\n");
         fs::create_symlink(f.parent_path() / "kept-elsewhere", f);
       },
       With(false, false, std::nullopt, false), ""},
      {"a folder",
       [](const fs::path& f) { fs::create_directories(f); }, {},
       "it cannot be read (it is a folder, not a plain file); the game starts with the defaults"},
      {"a named pipe is never waited on",
       [](const fs::path& f) {
         // mkfifo does not create missing folders. Opening a pipe to read normally blocks until a
         // writer comes, and none does here, so a reader that simply opened the path would hang
         // the test.
         fs::create_directories(f.parent_path());
         ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
       },
       {}, "it cannot be read (it is a named pipe, not a plain file); the game starts with the "
           "defaults"},
      {"its folder is a file",
       [](const fs::path& f) { Write(f.parent_path(), "not a folder"); }, {},
       "it cannot be read (Not a directory); the game starts with the defaults"},
      {"nobody may read it",
       [](const fs::path& f) {
         Write(f, "assist = on\n");
         // Permissions go last; without them an ordinary user could not write the file.
         fs::permissions(f, fs::perms::none);
       },
       {}, "it cannot be read (Permission denied); the game starts with the defaults", true},
      {"far too long",
       [](const fs::path& f) { Write(f, std::string(70 * 1024, '#')); }, {},
       "it is longer than any settings file (over 65536 bytes); the game starts with the "
       "defaults"},
      {"a bad line names the file and the line",
       [](const fs::path& f) { Write(f, "# mine\nassist = maybe\n"); }, {},
       "2: assist is 'maybe'; it is on or off"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder dir;
    const fs::path file = dir.path / "korvane" / "settings";
    if (c.make) c.make(file);
    const SettingsRead read = ReadSettingsFile(file);
    // Root gets past the permission bits and reads assist = on, so the defaults expected by the
    // row would not match; only the absence of problems is checked.
    if (c.refused_only_when_unreadable && geteuid() == 0) {
      EXPECT_TRUE(read.problems.empty());
      continue;
    }
    EXPECT_EQ(read.settings, c.expected);
    if (c.problem.empty()) {
      // The message is evaluated only when the check fails, so front() is not called on an empty
      // list.
      EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    } else {
      // A fatal check, because front() on an empty list below would be undefined.
      ASSERT_FALSE(read.problems.empty());
      const std::string separator = c.problem[0] >= '0' && c.problem[0] <= '9' ? ":" : ": ";
      EXPECT_EQ(read.problems.front(), file.string() + separator + c.problem);
    }
  }
  // No home folder, so no file name at all: as without a file.
  const SettingsRead nowhere = ReadSettingsFile({});
  EXPECT_EQ(nowhere.settings, PlayerSettings{});
  EXPECT_TRUE(nowhere.problems.empty());
}

}  // namespace
}  // namespace korvane::app
