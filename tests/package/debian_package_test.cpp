// The Debian package as `make deb` builds it: its files, its metainfo validated, and the
// installed program started from an unpacked root to the main menu, finding its data in
// /usr/share/games/korvane.
#include <gtest/gtest.h>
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

std::string Contents(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// The component's reverse-DNS id: the desktop entry, its icon and the metainfo are named by it.
constexpr char kAppId[] = "io.github.korvane.Korvane";

class DebianPackageTest : public KorvaneTest {};

TEST_F(DebianPackageTest, BuildsListsItsFilesAndTheInstalledProgramStarts) {
  for (const char* tool : {"/usr/bin/dpkg-buildpackage", "/usr/bin/dh", "/usr/bin/dpkg-deb"})
    if (access(tool, X_OK) != 0)
      GTEST_SKIP() << tool << " is missing (Debian's dpkg-dev and debhelper packages): "
                   << "the package is not built here";

  fs::path deb, unpacked;
  Options options;
  options.unset = {"KORVANE_HOME"};
  options.prepare = [&](const TempGameDir& dir, pty::Launch& launch) {
    const fs::path root = dir.root();
    std::string said;
    ASSERT_EQ(RunShell("make -s -C '" KORVANE_SOURCE_DIR "' deb JOBS=2 BUILD='" +
                      (root / "build").string() + "'",
                  root / "deb.log", &said),
              0)
        << said;
    for (const auto& entry : fs::directory_iterator(root / "build/deb"))
      if (const std::string name = entry.path().filename().string();
          name.rfind("korvane_" KORVANE_VERSION "_", 0) == 0 && entry.path().extension() == ".deb")
        deb = entry.path();
    ASSERT_TRUE(fs::is_regular_file(deb)) << "no korvane_" KORVANE_VERSION "_<arch>.deb";

    ASSERT_EQ(RunShell("dpkg-deb -c '" + deb.string() + "'", root / "list.log", &said), 0) << said;
    const std::string id = kAppId;
    const std::vector<std::string> files = {
        "./usr/games/korvane", "./usr/share/games/korvane/Korvane.img",
        "./usr/share/games/korvane/Korvmono.img", "./usr/share/games/korvane/Help1",
        "./usr/share/games/korvane/Help5", "./usr/share/man/man6/korvane.6.gz",
        "./usr/share/applications/" + id + ".desktop",
        "./usr/share/icons/hicolor/scalable/apps/" + id + ".svg",
        "./usr/share/metainfo/" + id + ".metainfo.xml", "./usr/share/doc/korvane/copyright"};
    for (const std::string& file : files)
      EXPECT_NE(said.find(file + "\n"), std::string::npos) << file << "\n" << said;
    // The README, whole or compressed as debhelper leaves a long one.
    EXPECT_TRUE(said.find("./usr/share/doc/korvane/README.md\n") != std::string::npos ||
                said.find("./usr/share/doc/korvane/README.md.gz\n") != std::string::npos)
        << said;

    unpacked = root / "root";
    ASSERT_EQ(RunShell("dpkg -x '" + deb.string() + "' '" + unpacked.string() + "'",
                  root / "unpack.log", &said),
              0)
        << said;
    const std::string desktop = Contents(unpacked / "usr/share/applications" / (id + ".desktop"));
    EXPECT_NE(desktop.find("\nTerminal=true\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=" + id + "\n"), std::string::npos) << desktop;

    // The metainfo as the software centres read it: valid, and naming the desktop entry the
    // package installs.
    const fs::path metainfo = unpacked / "usr/share/metainfo" / (id + ".metainfo.xml");
    ASSERT_EQ(access("/usr/bin/appstreamcli", X_OK), 0)
        << "appstreamcli is missing (Debian's appstream package, in the Makefile's TEST_PACKAGES)";
    EXPECT_EQ(RunShell("appstreamcli validate --no-net '" + metainfo.string() + "'",
                       root / "appstream.log", &said),
              0)
        << said;
    const std::string component = Contents(metainfo);
    EXPECT_NE(component.find("<id>" + id + "</id>"), std::string::npos) << component;
    EXPECT_NE(component.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"),
              std::string::npos)
        << component;

    launch.program = (unpacked / "usr/games/korvane").string();
    launch.cwd = dir.home();
  };
  Start(options);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(AwaitMainMenu());
}

}  // namespace
}  // namespace korvane::e2e
