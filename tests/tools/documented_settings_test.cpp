// Every setting the program reads from the environment is told in --help, the README and the
// manual page; every option --help names is in the manual page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The options --help names: words that start with "--", or a "-" or "/" and one character.
std::vector<std::string> OptionsIn(const std::string& text) {
  const std::regex option(R"((?:^|[\s\[|,])(--[a-z][a-z-]*|[-/][A-Za-z?])(?=[\s,\]|]|$))");
  std::vector<std::string> options;
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
    options.push_back((*it)[1]);
  return options;
}

// A word of the page as it reads: roff writes a hyphen as "\-".
bool ManualHasWord(std::string manual, const std::string& word) {
  for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.erase(at, 1);
  const auto part_of_word = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
  };
  for (std::size_t at = manual.find(word); at != std::string::npos;
       at = manual.find(word, at + 1)) {
    const std::size_t after = at + word.size();
    if ((at == 0 || !part_of_word(manual[at - 1])) &&
        (after == manual.size() || !part_of_word(manual[after])))
      return true;
  }
  return false;
}

TEST(Documentation, EveryOptionInTheHelpIsInTheManualPage) {
  const fs::path root = fs::path(KORVANE_TEST_DIR).parent_path();
  const std::string manual = Contents(root / "man/korvane.6");
  const std::vector<std::string> options = OptionsIn(app::UsageText());
  for (const char* expected : {"--stats", "--solve", "--budget", "--csv", "-?", "/?", "/M"})
    ASSERT_NE(std::find(options.begin(), options.end(), expected), options.end())
        << "the scan of --help missed " << expected;
  for (const std::string& option : options)
    EXPECT_TRUE(ManualHasWord(manual, option)) << option << " is not in korvane.6";
}

// A run without a terminal (korvane | cat, korvane < /dev/null) ends with status 1: both
// places that list the exit statuses tell that case.
TEST(Documentation, TheExitStatusWithoutATerminalIsTold) {
  const fs::path root = fs::path(KORVANE_TEST_DIR).parent_path();
  std::string manual = Contents(root / "man/korvane.6");
  const std::size_t exit_status = manual.find(".SH EXIT STATUS");
  ASSERT_NE(exit_status, std::string::npos);
  manual.erase(0, exit_status);
  manual.erase(manual.find(".SH", 1));
  const std::string help = app::UsageText();
  const std::size_t help_exit_status = help.find("Exit status:");
  ASSERT_NE(help_exit_status, std::string::npos);
  for (const std::string& told : {help.substr(help_exit_status), manual}) {
    const std::string flat = std::regex_replace(told, std::regex("\\s+"), " ");
    EXPECT_TRUE(std::regex_search(flat, std::regex("1 [^0-9]*not a terminal"))) << told;
  }
}

}  // namespace
}  // namespace korvane
