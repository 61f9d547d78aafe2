// The Makefile's package check: playing asks only for the play packages, and a user who is not
// root is told the line to run as root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "support/test_pc.h"

namespace korvane {
namespace {

const char* const kPlayPackages[] = {"cmake", "g++", "make", "pkg-config", "libncurses-dev",
                                     "libasound2-dev"};

// A PATH folder whose dpkg-query knows only $INSTALLED and whose id says "not root".
struct FakeSystem {
  testing::TempFolder dir{"korvane-packages"};
  FakeSystem() {
    Script("dpkg-query",
           "for p in $INSTALLED; do [ \"$p\" = \"$3\" ] && { printf 'install ok installed'; exit 0; }; done\n"
           "exit 1\n");
    Script("id", "echo 1000\n");
  }
  void Script(const std::string& name, const std::string& body) {
    const auto path = dir.path / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
  }
  // `make <target>` in the source tree: its exit status and output.
  std::pair<int, std::string> Make(const std::string& target, const std::string& installed) {
    const auto out = dir.path / "out.txt";
    const std::string command = "cd '" + std::string(KORVANE_TEST_DIR) + "/..' && INSTALLED='" +
                                installed + "' PATH='" + dir.path.string() + ":" +
                                std::getenv("PATH") + "' make -s " + target + " >'" +
                                out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ostringstream text;
    text << std::ifstream(out).rdbuf();
    return {WEXITSTATUS(status), text.str()};
  }
};

std::string Joined(const char* const* first, const char* const* last) {
  std::string all;
  for (auto p = first; p != last; ++p) all += std::string(all.empty() ? "" : " ") + *p;
  return all;
}

TEST(PackageCheck, PlayingNeedsOnlyThePlayPackagesAndTheTestsAddTheirOwn) {
  FakeSystem fake;
  const std::string play = Joined(std::begin(kPlayPackages), std::end(kPlayPackages));

  const auto [play_status, play_out] = fake.Make("deps-play", play);
  EXPECT_EQ(play_status, 0) << play_out;
  EXPECT_EQ(play_out, "");

  const auto [test_status, test_out] = fake.Make("deps", play);
  EXPECT_NE(test_status, 0);
  EXPECT_NE(test_out.find("as root: apt-get install libvterm-dev libgtest-dev libgmock-dev "
                          "libbenchmark-dev debhelper locales appstream tmux screen\n"),
            std::string::npos)
      << test_out;
  EXPECT_EQ(test_out.find("sudo"), std::string::npos) << test_out;
}

TEST(PackageCheck, TheHintNamesExactlyTheMissingPlayPackages) {
  FakeSystem fake;
  const auto [status, out] = fake.Make("deps-play", "cmake make pkg-config libasound2-dev");
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("as root: apt-get install g++ libncurses-dev\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace korvane
