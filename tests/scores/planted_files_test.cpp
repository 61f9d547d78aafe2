// Things planted in the game directory under the names the table uses: whatever they are, a
// view or an insert leaves the old table as it was, writes nothing outside the folder, and
// ends with a clear message where it will not go on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "platform/durable_file.h"
#include "scores/high_score_file.h"
#include "scores/high_scores.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(KORVANE_TEST_DIR) / "scores" / "fixtures";

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Every entry of a folder: a link as its target, a plain file as its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      out[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      out[name] = ReadBytes(entry.path());
    } else {
      out[name] = "(other)";
    }
  }
  return out;
}

// The rows run together, so that a message wrapped at the screen's edge reads whole.
std::string ScreenText(testing::TestPc& t) {
  std::string out;
  for (int row = 1; row <= 25; ++row) out += t.Text(row);
  return out;
}

struct Places {
  fs::path game;     // the folder the table lives in
  fs::path outside;  // somewhere else, holding a file of the player's
  fs::path table() const { return game / "HiScore.1"; }
  fs::path lock() const { return platform::FileLock::LockPathFor(table()); }
  fs::path temporary() const { return platform::TemporaryPathFor(table()); }
  fs::path victim() const { return outside / "precious"; }
};

struct Case {
  const char* what;
  std::function<void(const Places&)> plant;
  // nullptr: the table is shown (after an insert, with the new entry stored); else the reason
  // the program ends with.
  const char* view_refusal;
  const char* insert_refusal;
  const char* advice;  // the message's last line, where it ends
};

const Case kCases[] = {
    {"a hard link under the temporary name",
     [](const Places& p) { fs::create_hard_link(p.victim(), p.temporary()); }, nullptr, nullptr,
     nullptr},
    {"a symbolic link under the temporary name",
     [](const Places& p) { fs::create_symlink(p.victim(), p.temporary()); }, nullptr, nullptr,
     nullptr},
    {"a dangling symbolic link under the temporary name",
     [](const Places& p) { fs::create_symlink(p.outside / "made", p.temporary()); }, nullptr,
     nullptr, nullptr},
    {"a hard link under the lock's name",
     [](const Places& p) { fs::create_hard_link(p.victim(), p.lock()); }, nullptr,
     "its lock file .HiScore.1.lock is a hard link to another file",
     "Please move .HiScore.1.lock away, then re-run Korvane."},
    {"a symbolic link under the lock's name",
     [](const Places& p) { fs::create_symlink(p.victim(), p.lock()); }, nullptr,
     "its lock file .HiScore.1.lock is a symbolic link",
     "Please move .HiScore.1.lock away, then re-run Korvane."},
    {"a dangling symbolic link under the lock's name",
     [](const Places& p) { fs::create_symlink(p.outside / "made", p.lock()); }, nullptr,
     "its lock file .HiScore.1.lock is a symbolic link",
     "Please move .HiScore.1.lock away, then re-run Korvane."},
    {"a named pipe under the lock's name",
     [](const Places& p) { ASSERT_EQ(mkfifo(p.lock().c_str(), 0600), 0); }, nullptr,
     "its lock file .HiScore.1.lock is a named pipe",
     "Please move .HiScore.1.lock away, then re-run Korvane."},
    {"a named pipe as the table",
     [](const Places& p) {
       fs::remove(p.table());
       ASSERT_EQ(mkfifo(p.table().c_str(), 0600), 0);
     },
     "it is a named pipe, not a plain file", "it is a named pipe, not a plain file",
     "Please repair the file or move it away, then re-run Korvane."},
    {"a folder as the table",
     [](const Places& p) {
       fs::remove(p.table());
       fs::create_directory(p.table());
     },
     "it is a folder, not a plain file", "it is a folder, not a plain file",
     "Please repair the file or move it away, then re-run Korvane."},
    {"the zero device linked as the table",
     [](const Places& p) {
       fs::remove(p.table());
       fs::create_symlink("/dev/zero", p.table());
     },
     "it is a symbolic link, which is never followed",
     "it is a symbolic link, which is never followed",
     "Please repair the file or move it away, then re-run Korvane."},
};

TEST(PlantedFiles, NeitherViewNorInsertLosesTheTableOrWritesOutsideTheFolder) {
  const std::string old_table = ReadBytes(kFixtures / "two_entries.HiScore");
  for (const Case& c : kCases) {
    for (const bool insert : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (insert ? ", insert" : ", view"));
      testing::TempFolder outside("korvane-outside");
      testing::TestPc t;
      const Places places{t.scores_dir, outside.path};
      WriteBytes(places.victim(), "the player's own file\n");
      WriteBytes(places.table(), old_table);
      c.plant(places);
      const auto outside_before = Snapshot(outside.path);
      const bool table_was_plain = fs::is_regular_file(fs::symlink_status(places.table()));

      t.ctx->rank_title = "a Novice";
      if (insert) t.console.QueueKeys("Ada\r");
      t.console.QueueKey(" ");  // ends the table's wait
      int score = insert ? 30 : -1;
      bool ended = false;
      try {
        scores::HighScores(*t.ctx, "Klondike", 1, score);
      } catch (const platform::ProgramExit&) {
        ended = true;
      }

      EXPECT_EQ(Snapshot(outside.path), outside_before) << "something was written outside";
      const char* refusal = insert ? c.insert_refusal : c.view_refusal;
      const std::string screen = ScreenText(t);
      if (refusal) {
        EXPECT_TRUE(ended);
        EXPECT_EQ(t.Text(1, 1, 14), "Korvane error:");
        EXPECT_NE(screen.find(std::string(": ") + refusal + "."), std::string::npos) << screen;
        EXPECT_NE(screen.find(c.advice), std::string::npos) << screen;
        if (table_was_plain) {
          EXPECT_EQ(ReadBytes(places.table()), old_table);
        }
      } else {
        EXPECT_FALSE(ended) << screen;
        EXPECT_EQ(t.Text(2, 30, 51), "Hi Scores for Klondike");
        if (!insert) {
          EXPECT_EQ(ReadBytes(places.table()), old_table);
          continue;
        }
        const scores::HighScoreTable old = scores::ParseHighScoreFile(old_table);
        const scores::HighScoreTable stored =
            scores::ParseHighScoreFile(ReadBytes(places.table()));
        ASSERT_EQ(stored.size(), 3u);
        EXPECT_EQ(stored[0], old[0]);
        EXPECT_EQ(stored[1].name_field.substr(0, 4), "Ada ");
        EXPECT_EQ(stored[2], old[1]);
        EXPECT_FALSE(fs::exists(fs::symlink_status(places.temporary())))
            << "the temporary name is left";
      }
    }
  }
}

}  // namespace
}  // namespace korvane
