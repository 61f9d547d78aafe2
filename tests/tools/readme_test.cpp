// The README is the first page a player or a packager reads: its first screen has the two
// commands, and the pages it sends the rest of the reader to are there, headings included.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace korvane {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(KORVANE_TEST_DIR).parent_path();

std::string Contents(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// A heading's anchor as the code hosts make it: lower case, blanks to hyphens, other
// punctuation dropped.
std::string Anchor(const std::string& heading) {
  std::string anchor;
  for (const char c : heading) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) anchor += char(std::tolower(u));
    else if (c == ' ' || c == '-') anchor += '-';
    else if (c == '_') anchor += c;
  }
  return anchor;
}

std::set<std::string> AnchorsOf(const fs::path& page) {
  std::set<std::string> anchors;
  std::istringstream lines(Contents(page));
  bool in_code = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("```", 0) == 0) in_code = !in_code;
    if (in_code) continue;
    static const std::regex heading("^#+ +(.*)$");
    if (std::smatch m; std::regex_match(line, m, heading)) anchors.insert(Anchor(m[1]));
  }
  return anchors;
}

// The targets of a page's links that stay in the tree: [text](target).
std::vector<std::string> LocalLinks(const fs::path& page) {
  const std::string text = Contents(page);
  const std::regex link(R"(\]\(([^)\s]+)\))");
  std::vector<std::string> targets;
  for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it)
    if (const std::string target = (*it)[1]; target.find("://") == std::string::npos)
      targets.push_back(target);
  return targets;
}

TEST(Readme, TheFirstScreenShowsTheTwoCommands) {
  std::istringstream lines(Contents(kRoot / "README.md"));
  std::string first_screen;
  std::string line;
  for (int row = 0; row < 24 && std::getline(lines, line); ++row) first_screen += line + "\n";
  EXPECT_NE(first_screen.find("\nmake play "), std::string::npos) << first_screen;
  EXPECT_NE(first_screen.find("\nmake test "), std::string::npos) << first_screen;
}

// Every page under docs/ is reached from the README, and every link of the README and of
// those pages names a file that exists (and a heading of it, when it names one).
TEST(Readme, EveryPageOfDocsIsLinkedAndEveryLocalLinkResolves) {
  std::vector<fs::path> pages = {kRoot / "README.md"};
  if (fs::is_directory(kRoot / "docs"))
    for (const auto& entry : fs::directory_iterator(kRoot / "docs"))
      if (entry.path().extension() == ".md") pages.push_back(entry.path());
  ASSERT_GT(pages.size(), 1u) << "no pages under docs/";

  std::set<fs::path> linked_from_readme;
  for (const fs::path& page : pages) {
    for (const std::string& link : LocalLinks(page)) {
      SCOPED_TRACE(page.filename().string() + ": " + link);
      const std::size_t hash = link.find('#');
      const fs::path target = (page.parent_path() / link.substr(0, hash)).lexically_normal();
      ASSERT_TRUE(fs::exists(target));
      if (hash != std::string::npos) {
        EXPECT_EQ(AnchorsOf(target).count(link.substr(hash + 1)), 1u) << "no such heading";
      }
      if (page == pages.front()) linked_from_readme.insert(target);
    }
  }
  for (auto page = pages.begin() + 1; page != pages.end(); ++page)
    EXPECT_EQ(linked_from_readme.count(page->lexically_normal()), 1u)
        << page->filename() << " is not linked from the README";
}

}  // namespace
}  // namespace korvane
