#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "dos/dos_files.h"
#include "support/test_pc.h"

namespace korvane::platform {
namespace {
namespace fs = std::filesystem;

struct TempDir : testing::TempFolder {
  void Touch(const std::string& name) { std::ofstream(path / name) << "x"; }
};

TEST(DosFiles, NamesAreCaseInsensitiveAndATrailingDotMeansNoExtension) {
  TempDir dir;
  dir.Touch("Help1");
  dir.Touch("KORVANE.IMG");
  GameDirectory files(dir.path, dir.path);
  struct Case {
    std::string name;
    bool exists;
  } cases[] = {
      {"Help1.", true},       {"HELP1", true},     {std::string("help1.\0", 7), true},
      {"Korvane.img", true},  {"Help2.", false},   {"Help1.x", false},
      {"../Help1", false},    {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(files.FileExists(c.name), c.exists) << c.name;
}

TEST(DosFiles, AReadOnlyFileExists) {
  TempDir dir;
  dir.Touch("HiScore.1");
  chmod((dir.path / "HiScore.1").c_str(), 0444);
  GameDirectory files(dir.path, dir.path);
  EXPECT_TRUE(files.FileExists("HiScore.1"));
}

TEST(DosFiles, ScoresGoToXdgWhenTheGameDirectoryIsNotWritable) {
  TempDir data, xdg;
  data.Touch("Korvane.img");
  setenv("KORVANE_HOME", data.path.c_str(), 1);
  setenv("XDG_DATA_HOME", xdg.path.c_str(), 1);
  const GameDirectory files =
      GameDirectory::Locate({"/nonexistent"}, [](const fs::path&) { return false; });
  unsetenv("KORVANE_HOME");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(files.data(), data.path);
  EXPECT_EQ(files.scores(), xdg.path / "korvane");
  EXPECT_TRUE(fs::is_directory(files.scores()));
}

TEST(DosFiles, TheGameDirectoryComesFromTheEnvironmentFirst) {
  TempDir data;
  setenv("KORVANE_HOME", data.path.c_str(), 1);
  const GameDirectory files = GameDirectory::Locate({"/nonexistent"});
  unsetenv("KORVANE_HOME");
  EXPECT_EQ(files.data(), data.path);
  EXPECT_EQ(files.scores(), data.path);
}

// Sets or clears environment variables for one test, and puts them back.
class Environment {
 public:
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

bool NeverWritable(const fs::path&) { return false; }
std::string g_password_home;
std::string PasswordHome() { return g_password_home; }

// With the game directory not writable and neither XDG_DATA_HOME nor HOME set, the tables go
// under the home folder the password database names; without one there is no folder at all,
// and a reason, never a folder other users share.
TEST(DosFiles, WithoutHomeOrXdgTheTablesGoUnderThePasswordDatabasesHome) {
  TempDir data, home;
  data.Touch("Korvane.img");
  Environment env;
  env.Set("KORVANE_HOME", data.path.c_str());
  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("HOME", nullptr);

  g_password_home = home.path.string();
  const GameDirectory found = GameDirectory::Locate({"/nonexistent"}, NeverWritable, PasswordHome);
  EXPECT_EQ(found.scores(), home.path / ".local" / "share" / "korvane");
  EXPECT_TRUE(fs::is_directory(found.scores()));
  EXPECT_EQ(found.scores_problem(), "");

  g_password_home.clear();
  const GameDirectory none = GameDirectory::Locate({"/nonexistent"}, NeverWritable, PasswordHome);
  EXPECT_EQ(none.data(), data.path);
  EXPECT_TRUE(none.scores().empty());
  EXPECT_NE(none.scores_problem().find("HOME and XDG_DATA_HOME are not set"), std::string::npos)
      << none.scores_problem();

  // A plain file where the folder would go: the reason names it.
  TempDir blocked;
  fs::create_directories(blocked.path / ".local" / "share");
  blocked.Touch(".local/share/korvane");
  g_password_home = blocked.path.string();
  const GameDirectory refused = GameDirectory::Locate({"/nonexistent"}, NeverWritable, PasswordHome);
  EXPECT_TRUE(refused.scores().empty());
  EXPECT_NE(refused.scores_problem().find((blocked.path / ".local/share/korvane").string()),
            std::string::npos)
      << refused.scores_problem();
}

// The base-directory order for one kind of per-user place: `variable` when it names an absolute
// folder, else HOME's `home_default`, else the password database's, else nothing; `tail` below
// whichever wins. `other` is set to a folder of its own meanwhile: the other kind's variable
// has no say.
void ExpectBaseDirectoryOrder(const char* variable, const char* other,
                              const fs::path& home_default, const fs::path& tail,
                              const std::function<fs::path()>& look_up) {
  TempDir xdg, home, own, elsewhere;
  Environment env;
  env.Set(other, elsewhere.path.c_str());
  g_password_home = own.path.string();
  struct Case {
    const char* xdg;
    const char* home;
    bool password_home;
    fs::path expected;
  } cases[] = {
      {xdg.path.c_str(), home.path.c_str(), true, xdg.path / tail},
      {"", home.path.c_str(), true, home.path / home_default / tail},
      // Relative: not a folder of the base-directory rules, so HOME's default applies.
      {"relative", home.path.c_str(), true, home.path / home_default / tail},
      {"./xdg", nullptr, true, own.path / home_default / tail},
      {nullptr, nullptr, true, own.path / home_default / tail},
      {nullptr, nullptr, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.string());
    env.Set(variable, c.xdg);
    env.Set("HOME", c.home);
    if (!c.password_home) g_password_home.clear();
    EXPECT_EQ(look_up(), c.expected);
    if (!c.expected.empty()) {
      EXPECT_FALSE(fs::exists(c.expected));  // looking it up makes nothing
    }
  }
}

// The per-user folder (where the statistics live) is the one the tables fall back to.
TEST(DosFiles, ThePerUserFolderFollowsXdgThenHomeThenThePasswordDatabase) {
  ExpectBaseDirectoryOrder("XDG_DATA_HOME", "XDG_CONFIG_HOME", fs::path(".local") / "share",
                           "korvane", [] { return PerUserFolder(PasswordHome); });
}

// The settings file follows the same order under XDG_CONFIG_HOME and ~/.config.
TEST(DosFiles, TheSettingsFileFollowsXdgConfigThenHomeThenThePasswordDatabase) {
  ExpectBaseDirectoryOrder("XDG_CONFIG_HOME", "XDG_DATA_HOME", ".config",
                           fs::path("korvane") / "settings",
                           [] { return PerUserSettingsFile(PasswordHome); });
}

// A file longer than the caller takes is not read: its length is told instead.
TEST(DosFiles, ADataFileLongerThanTheCallerTakesIsNotRead) {
  TempDir dir;
  std::ofstream(dir.path / "Korvane.img") << std::string(100, 'x');
  GameDirectory files(dir.path, dir.path);
  std::uintmax_t too_long = 0;
  const auto whole = files.ReadDataFile("Korvane.img", 100, &too_long);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->size(), 100u);
  EXPECT_EQ(too_long, 0u);
  EXPECT_FALSE(files.ReadDataFile("Korvane.img", 99, &too_long).has_value());
  EXPECT_EQ(too_long, 100u);
  // A named pipe under the name is no data file, and is never waited on.
  ASSERT_EQ(mkfifo((dir.path / "Help1").c_str(), 0600), 0);
  EXPECT_FALSE(files.ReadDataFile("Help1.", 4103).has_value());
}

// The places an installed or built program may keep its data, each with or without the data
// files, tried in order; a folder of data files the user names or works in comes first.
TEST(DosFiles, TheDataAreLookedForInOrderAndKorvaneHomeIsTheOnlyPlaceWhenSet) {
  enum Place { kHome, kWorking, kInstalled, kBuildTree, kConfigured, kNone };
  struct Case {
    const char* what;
    bool home_set;
    std::vector<int> with_data;  // Places
    Place expected;
  } cases[] = {
      {"KORVANE_HOME holding the data", true, {kHome, kWorking, kInstalled}, kHome},
      {"KORVANE_HOME empty: there only", true, {kWorking, kInstalled, kConfigured}, kHome},
      {"the working directory", false, {kWorking, kInstalled, kBuildTree}, kWorking},
      {"installed beside the binary", false, {kInstalled, kBuildTree, kConfigured}, kInstalled},
      {"a build tree's share/korvane", false, {kBuildTree, kConfigured}, kBuildTree},
      {"the configured folder", false, {kConfigured}, kConfigured},
      {"nowhere: the configured folder is named", false, {}, kConfigured},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    const fs::path places[] = {root.path / "home", root.path / "work",
                               root.path / "prefix/share/korvane",
                               root.path / "prefix/bin/share/korvane", root.path / "configured"};
    for (const fs::path& place : places) fs::create_directories(place);
    for (const int p : c.with_data) std::ofstream(places[p] / "KORVANE.IMG") << "x";
    Environment env;
    env.Set("KORVANE_HOME", c.home_set ? places[kHome].c_str() : nullptr);
    env.Set("XDG_DATA_HOME", (root.path / "xdg").c_str());
    const fs::path before = fs::current_path();
    fs::current_path(places[kWorking]);
    const GameDirectory found = GameDirectory::Locate(
        InstalledDataPlaces(root.path / "prefix/bin/korvane", "../share/korvane",
                            places[kConfigured]),
        NeverWritable);
    fs::current_path(before);
    EXPECT_EQ(found.data(), places[c.expected]);
    EXPECT_EQ(found.named_by_variable(), c.home_set);
    // Looked at in order up to the one chosen.
    std::vector<fs::path> looked_at;
    for (const Place p : {kHome, kWorking, kInstalled, kBuildTree, kConfigured}) {
      if ((p == kHome) != c.home_set) continue;
      looked_at.push_back(places[p]);
      if (p == c.expected) break;
    }
    EXPECT_EQ(found.searched(), looked_at);
  }
}

// The tables stay beside data the user chose, writable; data from an installed or build-tree
// folder keep theirs under XDG_DATA_HOME (else HOME), however writable that folder is.
TEST(DosFiles, TheTablesStayInAChosenGameDirectoryAndOtherwiseGoUnderXdg) {
  enum Where { kData, kXdg, kHomeShare };
  const struct {
    const char* what;
    bool korvane_home, in_working_directory, writable, xdg_set;
    Where expected;
  } cases[] = {
      {"KORVANE_HOME", true, false, true, true, kData},
      {"KORVANE_HOME not writable", true, false, false, true, kXdg},
      {"the working directory", false, true, true, true, kData},
      {"the working directory not writable", false, true, false, false, kHomeShare},
      {"an installed folder, writable", false, false, true, true, kXdg},
      {"an installed folder, XDG_DATA_HOME unset", false, false, true, false, kHomeShare},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    const fs::path data = root.path / "data", work = root.path / "work";
    fs::create_directories(data);
    fs::create_directories(work);
    std::ofstream(data / "Korvane.img") << "x";
    if (c.in_working_directory) std::ofstream(work / "Korvane.img") << "x";
    Environment env;
    env.Set("KORVANE_HOME", c.korvane_home ? data.c_str() : nullptr);
    env.Set("XDG_DATA_HOME", c.xdg_set ? (root.path / "xdg").c_str() : nullptr);
    env.Set("HOME", (root.path / "home").c_str());
    const fs::path before = fs::current_path();
    fs::current_path(work);
    const GameDirectory found =
        c.writable ? GameDirectory::Locate({data}, [](const fs::path&) { return true; })
                   : GameDirectory::Locate({data}, NeverWritable);
    fs::current_path(before);
    const fs::path chosen = c.in_working_directory ? work : data;
    EXPECT_EQ(found.data(), chosen);
    const fs::path expected[] = {chosen, root.path / "xdg/korvane",
                                 root.path / "home/.local/share/korvane"};
    EXPECT_EQ(found.scores(), expected[c.expected]);
    EXPECT_TRUE(fs::is_directory(found.scores()));
  }
}

}  // namespace
}  // namespace korvane::platform
