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
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/korvane_session.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSetpriv = "/usr/bin/setpriv";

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

// The user a test run as root hands the installed program to; null when the run is not root,
// and so already a normal user's, or has no way to drop.
const passwd* UserToDropTo() {
  if (geteuid() != 0 || access(kSetpriv, X_OK) != 0) return nullptr;
  return getpwnam("nobody");
}

// Makes a tree the user's own, as if they had made it.
void GiveTo(const fs::path& tree, const passwd& user) {
  ASSERT_EQ(lchown(tree.c_str(), user.pw_uid, user.pw_gid), 0) << tree;
  for (const auto& entry : fs::recursive_directory_iterator(tree))
    ASSERT_EQ(lchown(entry.path().c_str(), user.pw_uid, user.pw_gid), 0) << entry.path();
}

// The files under `tree` that lie outside `inside`.
std::vector<std::string> FilesOutside(const fs::path& tree, const fs::path& inside) {
  std::vector<std::string> outside;
  for (const auto& entry : fs::recursive_directory_iterator(tree)) {
    const fs::path relative = entry.path().lexically_relative(inside);
    if (!entry.is_directory() && (relative.empty() || *relative.begin() == ".."))
      outside.push_back(entry.path().string());
  }
  return outside;
}

// The contents of a file, or nullopt when there is none.
std::optional<std::string> ContentsOf(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The real user id a process runs as, from the first field of its status's "Uid:" line.
std::optional<uid_t> RealUserOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Uid:", 0) == 0) return static_cast<uid_t>(std::stoul(line.substr(4)));
  return std::nullopt;
}

// A normal user installs with --prefix into a folder of their own; the installed program then
// finds its data from anywhere. The install goes into a DESTDIR, so that a rule writing outside
// the prefix shows there rather than in the system. A root run makes the installed copy and
// the home nobody's and runs the program as nobody: the clone may lie where nobody cannot
// read, as in root's home, which a normal user's own clone never does.
TEST_F(DataLookupE2e, AnInstallWithAPrefixWorksAsANormalUserAndFindsItsData) {
  const passwd* user = UserToDropTo();
  // The install writes its list of files into the build tree: a list left by an install of
  // the user's own stays theirs.
  const fs::path manifest = fs::path(KORVANE_BUILD_DIR) / "install_manifest.txt";
  const std::optional<std::string> manifest_before = ContentsOf(manifest);
  Options options;
  options.unset = {"KORVANE_HOME"};
  options.prepare = [&](const TempGameDir& dir, pty::Launch& launch) {
    const fs::path root = dir.root();
    const fs::path prefix = root / "prefix", stage = root / "stage";
    const fs::path installed = stage / prefix.relative_path();
    const fs::path log = root / "install.log";
    const std::string command = "cd / && DESTDIR='" + stage.string() + "' '" + KORVANE_CMAKE +
                                "' --install '" + KORVANE_BUILD_DIR + "' --prefix '" +
                                prefix.string() + "' >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    if (manifest_before) {
      std::ofstream(manifest) << *manifest_before;
    } else {
      std::error_code ignored;
      fs::remove(manifest, ignored);
    }
    const std::string said = ContentsOf(log).value_or("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_EQ(said.find("/usr/"), std::string::npos) << said;
    EXPECT_EQ(FilesOutside(stage, installed), std::vector<std::string>{}) << said;
    for (const char* file : {"bin/korvane", "share/korvane/Korvane.img", "share/korvane/Help5",
                             "share/man/man6/korvane.6"})
      EXPECT_TRUE(fs::is_regular_file(installed / file)) << file << "\n" << said;

    const fs::path program = installed / "bin/korvane";
    launch.cwd = Made(root / "elsewhere").string();
    if (!user) {
      launch.program = program.string();
      return;
    }
    // The user passes through the temporary tree's root to folders of their own: the staged
    // install with the folders above the prefix, the home and the working directory.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const fs::path& theirs : {stage, fs::path(dir.home()), fs::path(launch.cwd)})
      GiveTo(theirs, *user);
    launch.program = kSetpriv;
    launch.args = {"--reuid=" + std::to_string(user->pw_uid),
                   "--regid=" + std::to_string(user->pw_gid), "--clear-groups", "--",
                   program.string()};
  };
  auto& t = Start(options);
  EXPECT_EQ(ContentsOf(manifest), manifest_before) << "the build tree's install_manifest.txt";
  if (HasFatalFailure()) return;
  EXPECT_TRUE(AwaitMainMenu());
  if (user) {
    EXPECT_EQ(RealUserOf(t.pid()), user->pw_uid) << "the program runs as nobody";
  }
}

}  // namespace
}  // namespace korvane::e2e
