// Every setting the program reads from the environment is told in --help, the README and the
// manual page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/command_line.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing README or manual page fails the
// check for every name.
std::string Contents(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

TEST(Documentation, EverySettingReadFromTheEnvironmentIsDescribed) {
  const fs::path root = fs::path(KORVANE_TEST_DIR).parent_path();
  // Only a whole quoted name matches, and group 1 drops the quotes: "KORVANE_SEED" in quotes
  // yields KORVANE_SEED, while a bare mention in a comment is passed over.
  const std::regex quoted_name("\"(KORVANE_[A-Z_]+|ESCDELAY)\"");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string source = Contents(entry.path());
    // The iterator points into source, which therefore has to be a named string that outlives the
    // loop.
    for (std::sregex_iterator it(source.begin(), source.end(), quoted_name), end; it != end; ++it)
      names.insert((*it)[1]);
  }
  // With no names the loop below would check nothing and pass, so one known setting must turn up
  // first.
  ASSERT_TRUE(names.count("KORVANE_SEED")) << "the scan of src/ found no setting";
  const std::string readme = Contents(root / "README.md");
  const std::string manual = Contents(root / "man/korvane.6");
  const std::string help = app::UsageText();
  for (const std::string& name : names) {
    EXPECT_NE(readme.find(name), std::string::npos) << name << " is not in README.md";
    // The manual page must set the name in bold with the .B macro; a mention in running text does
    // not count.
    EXPECT_NE(manual.find(".B " + name), std::string::npos) << name << " is not in korvane.6";
    EXPECT_NE(help.find(name), std::string::npos) << name << " is not in --help";
  }
}

}  // namespace
}  // namespace korvane
