/*
 * Builds an emulated PC with its context for a test, feeds it input through the scripted console,
 * and turns its video pages into text that can be compared with stored screens. The console and
 * clock are members that the PC is built on, and the context is built on the PC, so construction
 * and teardown have to keep that order.
 */
#include "support/test_pc.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "pc/cp437.h"

namespace korvane::testing {
namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the name it made over the X's in pattern and returns null on failure. The path
  // then stays empty, and the destructor has nothing to remove.
  if (char* made = mkdtemp(pattern.data())) path = made;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports a failed removal instead of throwing it out of a
  // destructor.
  std::error_code ec;
  if (!path.empty()) fs::remove_all(path, ec);
}

TestPc::TestPc(TestPcOptions options) : console(options.pointer) {
  scores_dir = options.scores_dir;
  // Only a folder made here is owned and removed with the TestPc. One passed in the options
  // outlives it, so a second TestPc can be started on the same scores.
  if (scores_dir.empty()) {
    own_scores_dir_ = std::make_unique<TempFolder>("korvane-test");
    scores_dir = own_scores_dir_->path;
  }
  platform::PcOptions pc_options;
  pc_options.mono_adapter = options.mono_adapter;
  pc_options.command_tail = options.command_tail;
  pc = std::make_unique<platform::Pc>(console, clock, platform::Generator(options.seed),
                                      platform::GameDirectory(options.data_dir, scores_dir),
                                      pc_options);
  pc->shell_program = [] { return true; };
  ctx = std::make_unique<app::Context>(*pc);
}

TestPc::~TestPc() {
  // The context goes before the PC it was built on, and both go before the members are destroyed,
  // so the temporary scores folder is still there while they shut down.
  ctx.reset();
  pc.reset();
}

void TestPc::Key(const std::string& key) {
  console.QueueKey(key);
  // A read takes one batch, so these empty ones keep the next queued input out of the four reads
  // that follow the key.
  console.QueueIdle(4);
}

void TestPc::Click(int row, int column) {
  console.QueueClick(row, column);
  console.QueueIdle(4);
}

std::string TestPc::Text(int row, int from, int to, int page) const {
  std::string out;
  for (int c = from; c <= to; ++c) out += char(pc->video.GetCell(page, row, c).ch);
  return out;
}

uint8_t TestPc::Attr(int row, int column, int page) const {
  return pc->video.GetCell(page, row, column).attr;
}

uint8_t TestPc::Char(int row, int column, int page) const {
  return pc->video.GetCell(page, row, column).ch;
}

std::string DumpPage(const platform::VideoMemory& video, int page) {
  std::ostringstream out;
  for (int r = 1; r <= platform::kRows; ++r) {
    for (int c = 1; c <= platform::kColumns; ++c) {
      const uint8_t ch = video.GetCell(page, r, c).ch;
      // NUL and blank look alike; show NUL as the middle dot so a dump tells them apart.
      out << (ch == 0 ? std::string("\u00B7") : platform::Cp437ToUtf8(std::string(1, char(ch))));
    }
    out << '\n';
  }
  // Two digits and the terminator. Each column takes two characters of the line, so a difference
  // at character 21 is in column 11.
  char hex[4];
  for (int r = 1; r <= platform::kRows; ++r) {
    for (int c = 1; c <= platform::kColumns; ++c) {
      std::snprintf(hex, sizeof hex, "%02X", video.GetCell(page, r, c).attr);
      out << hex;
    }
    out << '\n';
  }
  return out.str();
}

std::string CompareGolden(const platform::VideoMemory& video, const std::string& name, int page) {
  const fs::path file = fs::path(KORVANE_TEST_DIR) / "golden" / (name + ".txt");
  const std::string actual = DumpPage(video, page);
  const char* update = std::getenv("KORVANE_UPDATE_GOLDEN");
  // Only the exact value 1 rewrites the file, and the comparison then counts as equal whatever the
  // page holds.
  if (update && std::string(update) == "1") {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << actual;
    return "";
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return "no golden file " + file.string() + " (run with KORVANE_UPDATE_GOLDEN=1)";
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() == actual) return "";
  std::istringstream a(actual), e(expected.str());
  std::string la, le, report;
  int line = 1, shown = 0;
  // Stops after six differing lines, or when both texts have ended, so lines that only the longer
  // one has are still reported.
  while (shown < 6) {
    const bool more_actual = bool(std::getline(a, la));
    const bool more_expected = bool(std::getline(e, le));
    if (!more_actual && !more_expected) break;
    if (la != le) {
      report += "line " + std::to_string(line) + ":\n  expected: " + le + "\n  actual:   " + la +
                "\n";
      ++shown;
    }
    // A getline on a stream already at its end leaves the string as it was. Clearing both makes a
    // missing line compare as empty, not as the line before it.
    la.clear(), le.clear();
    ++line;
  }
  return "golden screen " + name + " differs\n" + report;
}

}  // namespace korvane::testing
