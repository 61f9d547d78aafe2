// The Debian package as `make deb` builds it: its files, and the installed program started
// from an unpacked root to the main menu, finding its data in /usr/share/games/korvane.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/korvane_session.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;

// Runs a shell command; its exit status, its output in *said.
int RunShell(const std::string& command, const fs::path& log, std::string* said) {
  // Both output streams go to the log, so a failed assertion can print the tool's error messages.
  // The path is single-quoted for the shell and must hold no single quote itself.
  const int status = std::system((command + " >'" + log.string() + "' 2>&1").c_str());
  std::ostringstream text;
  text << std::ifstream(log).rdbuf();
  *said = text.str();
  // A command ended by a signal has no exit status; -1 keeps it from passing for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DebianPackageTest : public KorvaneTest {};

TEST_F(DebianPackageTest, BuildsListsItsFilesAndTheInstalledProgramStarts) {
  // The check stands in the test body because GTEST_SKIP returns from the function it is in;
  // inside prepare it would leave only the lambda.
  for (const char* tool : {"/usr/bin/dpkg-buildpackage", "/usr/bin/dh", "/usr/bin/dpkg-deb"})
    if (access(tool, X_OK) != 0)
      GTEST_SKIP() << tool << " is missing (Debian's dpkg-dev and debhelper packages): "
                   << "the package is not built here";

  fs::path deb, unpacked;
  Options options;
  // With the variable unset, the environment cannot point the program to another data directory.
  options.unset = {"KORVANE_HOME"};
  options.prepare = [&](const TempGameDir& dir, pty::Launch& launch) {
    const fs::path root = dir.root();
    std::string said;
    ASSERT_EQ(RunShell("make -s -C '" KORVANE_SOURCE_DIR "' deb JOBS=2 BUILD='" +
                      (root / "build").string() + "'",
                  root / "deb.log", &said),
              0)
        << said;
    // The architecture part of the name varies, so only the prefix up to the version and the .deb
    // extension are compared. Other build products in the directory are passed over.
    for (const auto& entry : fs::directory_iterator(root / "build/deb"))
      if (const std::string name = entry.path().filename().string();
          name.rfind("korvane_" KORVANE_VERSION "_", 0) == 0 && entry.path().extension() == ".deb")
        deb = entry.path();
    // With no match deb is still an empty path, which fails here before any dpkg command uses it.
    ASSERT_TRUE(fs::is_regular_file(deb)) << "no korvane_" KORVANE_VERSION "_<arch>.deb";

    ASSERT_EQ(RunShell("dpkg-deb -c '" + deb.string() + "'", root / "list.log", &said), 0) << said;
    // The newline after each name ties the match to the end of a listing line, so Help1 is not
    // satisfied by a longer name such as Help10. EXPECT lets one run report every missing file.
    for (const char* file :
         {"./usr/games/korvane", "./usr/share/games/korvane/Korvane.img",
          "./usr/share/games/korvane/Korvmono.img", "./usr/share/games/korvane/Help1",
          "./usr/share/games/korvane/Help5", "./usr/share/man/man6/korvane.6.gz",
          "./usr/share/applications/korvane.desktop",
          "./usr/share/icons/hicolor/scalable/apps/korvane.svg",
          "./usr/share/metainfo/korvane.metainfo.xml", "./usr/share/doc/korvane/copyright"})
      EXPECT_NE(said.find(std::string(file) + "\n"), std::string::npos) << file << "\n" << said;

    unpacked = root / "root";
    // Extracting with -x installs nothing on the system: no maintainer scripts run and the package
    // database is not touched.
    ASSERT_EQ(RunShell("dpkg -x '" + deb.string() + "' '" + unpacked.string() + "'",
                  root / "unpack.log", &said),
              0)
        << said;
    std::ostringstream desktop;
    desktop << std::ifstream(unpacked / "usr/share/applications/korvane.desktop").rdbuf();
    EXPECT_NE(desktop.str().find("\nTerminal=true\n"), std::string::npos) << desktop.str();

    launch.program = (unpacked / "usr/games/korvane").string();
    launch.cwd = dir.home();
  };
  Start(options);
  // A failed ASSERT in prepare returns from that lambda alone, so the test has to stop itself
  // here.
  if (HasFatalFailure()) return;
  EXPECT_TRUE(AwaitMainMenu());
}

}  // namespace
}  // namespace korvane::e2e
