// Where the real binary finds its data files, run from another working directory: a build
// tree, an installed layout, an install made with --prefix by a normal user, and the
// missing-file screen that says where it looked.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/korvane_session.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;

fs::path Made(const fs::path& folder) {
  fs::create_directories(folder);
  return folder;
}

void CopyData(const TempGameDir& dir, const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(dir.game()))
    fs::copy_file(entry.path(), Made(to) / entry.path().filename());
}

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

class DataLookupE2e : public KorvaneTest {
 protected:
  // What the rows below the error's first three lines say, blanks left out: long folder
  // names wrap over rows.
  std::string NotesWithoutBlanks() {
    std::string text;
    for (int row = 5; row <= 25; ++row) text += term().Row(row);
    return WithoutBlanks(text);
  }
};

// Where the binary is, whether the data lie beside it, and whether the working directory or
// KORVANE_HOME holds them.
TEST_F(DataLookupE2e, EachPlaceIsFoundAndAMissingOneSaysWhereItLooked) {
  enum class Binary { kBuilt, kLoneCopy, kInstalledCopy };
  const struct {
    const char* what;
    Binary binary;
    bool cwd_holds_data;
    bool empty_korvane_home;
    bool found;
  } cases[] = {
      {"the build tree's share/korvane beside build/korvane", Binary::kBuilt, false, false, true},
      {"../share/korvane beside an installed bin/", Binary::kInstalledCopy, false, false, true},
      {"the working directory holding the data", Binary::kLoneCopy, true, false, true},
      {"nowhere", Binary::kLoneCopy, false, false, false},
      {"KORVANE_HOME names an empty folder", Binary::kInstalledCopy, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Options options;
    options.unset = {"KORVANE_HOME"};
    if (c.empty_korvane_home) options.env = {"KORVANE_HOME=/nonexistent/korvane-home"};
    fs::path root, work;
    options.prepare = [&](const TempGameDir& dir, pty::Launch& launch) {
      root = dir.root();
      work = Made(root / "work");
      if (c.binary != Binary::kBuilt) {
        launch.program = (Made(root / "prefix/bin") / "korvane").string();
        fs::copy_file(KORVANE_BINARY, launch.program);
        if (c.binary == Binary::kInstalledCopy) CopyData(dir, root / "prefix/share/korvane");
      }
      if (c.cwd_holds_data) CopyData(dir, work);
      launch.cwd = work.string();
    };
    auto& t = Start(options);
    if (c.found) {
      EXPECT_TRUE(AwaitMainMenu());
      continue;
    }
    const auto status = t.WaitExit();
    ASSERT_TRUE(status.has_value()) << t.Dump();
    EXPECT_EQ(t.Text(1, 1, 14), "Korvane error:") << t.Dump();
    const std::string where =
        c.empty_korvane_home ? "the folder KORVANE_HOME names." : "the current directory.";
    EXPECT_EQ(t.Row(3).rfind("I could not find the file Korvane.img in " + where, 0), 0u)
        << t.Dump();
    if (c.empty_korvane_home) {
      EXPECT_EQ(NotesWithoutBlanks(),
                WithoutBlanks("I looked in /nonexistent/korvane-home, the folder KORVANE_HOME "
                              "names.Unset KORVANE_HOME, or set it to the folder that holds "
                              "the data files."))
          << t.Dump();
    } else {
      const std::string folders = work.string() + ", " + (root / "prefix/share/korvane").string() +
                                  ", " + (root / "prefix/bin/share/korvane").string() + ", " +
                                  KORVANE_INSTALL_DATA_DIR;
      EXPECT_EQ(NotesWithoutBlanks(),
                WithoutBlanks("I looked in: " + folders +
                              ".KORVANE_HOME=folder names another folder to look in."))
          << t.Dump();
    }
    EXPECT_GT(t.cursor_row(), 7);
    EXPECT_EQ(t.Row(t.cursor_row()), std::string(80, ' ')) << "the prompt comes on a free row";
    EXPECT_TRUE(TerminalRestored());
  }
}

// A normal user installs with --prefix into a folder of their own; the installed program then
// finds its data from anywhere. Root runs the install as "nobody" where it can.
TEST_F(DataLookupE2e, AnInstallWithAPrefixWorksAsANormalUserAndFindsItsData) {
  fs::path prefix;
  Options options;
  options.unset = {"KORVANE_HOME"};
  options.prepare = [&](const TempGameDir& dir, pty::Launch& launch) {
    const fs::path root = dir.root();
    prefix = root / "prefix";
    std::string as_user;
    const fs::path manifest = fs::path(KORVANE_BUILD_DIR) / "install_manifest.txt";
    const passwd* nobody = getpwnam("nobody");
    const bool drop = geteuid() == 0 && nobody && access("/usr/bin/setpriv", X_OK) == 0;
    if (drop) {
      // The user owns their install folder; the list of installed files that the install
      // writes into the build tree is theirs to write too.
      fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
      Made(prefix);
      ASSERT_EQ(chown(prefix.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
      std::ofstream{manifest};
      ASSERT_EQ(chown(manifest.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
      as_user = "/usr/bin/setpriv --reuid=nobody --regid=" + std::to_string(nobody->pw_gid) +
                " --clear-groups ";
    }
    const fs::path log = root / "install.log";
    const std::string command = "cd / && " + as_user + "'" + KORVANE_CMAKE + "' --install '" +
                                KORVANE_BUILD_DIR + "' --prefix '" + prefix.string() + "' >'" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    if (drop) {
      std::error_code ignored;
      fs::remove(manifest, ignored);
    }
    std::ostringstream said;
    said << std::ifstream(log).rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said.str();
    EXPECT_EQ(said.str().find("/usr/"), std::string::npos) << said.str();
    for (const char* file : {"bin/korvane", "share/korvane/Korvane.img", "share/korvane/Help5",
                             "share/man/man6/korvane.6"})
      EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file << "\n" << said.str();
    launch.program = (prefix / "bin/korvane").string();
    launch.cwd = Made(root / "elsewhere").string();
  };
  Start(options);
  EXPECT_TRUE(AwaitMainMenu());
}

}  // namespace
}  // namespace korvane::e2e
