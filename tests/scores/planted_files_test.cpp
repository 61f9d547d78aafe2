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
#include <string>

#include "dos/durable_file.h"
#include "scores/high_score_file.h"
#include "scores/high_scores.h"
#include "support/file_bytes.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(KORVANE_TEST_DIR) / "scores" / "fixtures";

using testing::ReadBytes;
using testing::WriteBytes;

// Every entry of a folder: a link as its target, a plain file as its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The link test comes first because is_regular_file follows links: a link to a plain file
    // would otherwise be recorded by its target's bytes and not as a link.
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

// The names beside the table come from the platform's own functions, so a case plants its file
// under exactly the name the program will use.
struct Places {
  fs::path game;     // the folder the table lives in
  fs::path outside;  // somewhere else, holding a file of the player's
  fs::path table() const { return game / "HiScore.1"; }
  fs::path lock() const { return platform::FileLock::LockPathFor(table()); }
  fs::path temporary() const { return platform::TemporaryPathFor(table()); }
  fs::path backup() const { return platform::BackupPathFor(table()); }
  fs::path victim() const { return outside / "precious"; }
};

// Two entries, 33 and 20 (what the cases start from unless they put another file in place).
const std::string kOldTable = ReadBytes(kFixtures / "two_entries.HiScore");

// "<score>,<score>,..." of a table.
std::string ScoresOf(const scores::HighScoreTable& table) {
  std::string out;
  for (const auto& e : table) out += (out.empty() ? "" : ",") + std::to_string(e.score);
  return out;
}

// One line of a table file without its line end, so that each case can add CR or CR LF itself.
std::string Entry(int score) {
  return "\"01-02-2026\",\"" + scores::MakeNameField("Old", "a Master") + "\"," +
         std::to_string(score);
}

// One planted situation with what a view and an insert must do about it. The two have separate
// refusals because something wrong under the lock's name stops an insert but not a view.
struct Case {
  const char* what;
  std::function<void(const Places&)> plant;
  // nullptr: the table is shown (after an insert of 30, the file holds `stored`); else the
  // reason the program ends with, and the last line of its message.
  const char* view_refusal;
  const char* insert_refusal;
  const char* advice;
  const char* stored;
  bool kept_aside;  // the insert keeps the old file as HiScore.1.bak first
  bool refused_only_when_unreadable = false;  // the user may read anything (root): no refusal
};

const char* const kMoveLockAway = "Please move .HiScore.1.lock away, then re-run Korvane.";
const char* const kRepair = "Please repair the file or move it away, then re-run Korvane.";

// Each plant function finds the old table and the victim file already in place. Where the planted
// thing does no harm, the insert of 30 goes between the old 33 and 20 and gives "33,30,20".
const Case kCases[] = {
    {"a hard link under the temporary name",
     [](const Places& p) { fs::create_hard_link(p.victim(), p.temporary()); }, nullptr, nullptr,
     nullptr, "33,30,20", false},
    {"a symbolic link under the temporary name",
     [](const Places& p) { fs::create_symlink(p.victim(), p.temporary()); }, nullptr, nullptr,
     nullptr, "33,30,20", false},
    {"a dangling symbolic link under the temporary name",
     [](const Places& p) { fs::create_symlink(p.outside / "made", p.temporary()); }, nullptr,
     nullptr, nullptr, "33,30,20", false},
    {"a hard link under the lock's name",
     [](const Places& p) { fs::create_hard_link(p.victim(), p.lock()); }, nullptr,
     "its lock file .HiScore.1.lock is a hard link to another file", kMoveLockAway, nullptr,
     false},
    {"a symbolic link under the lock's name",
     [](const Places& p) { fs::create_symlink(p.victim(), p.lock()); }, nullptr,
     "its lock file .HiScore.1.lock is a symbolic link", kMoveLockAway, nullptr, false},
    {"a dangling symbolic link under the lock's name",
     [](const Places& p) { fs::create_symlink(p.outside / "made", p.lock()); }, nullptr,
     "its lock file .HiScore.1.lock is a symbolic link", kMoveLockAway, nullptr, false},
    {"a named pipe under the lock's name",
     [](const Places& p) { ASSERT_EQ(mkfifo(p.lock().c_str(), 0600), 0); }, nullptr,
     "its lock file .HiScore.1.lock is a named pipe", kMoveLockAway, nullptr, false},
    {"a named pipe as the table",
     [](const Places& p) {
       // The old table has to go first, since mkfifo fails on a name that exists. A failed ASSERT
       // inside the lambda leaves only the lambda; the loop goes on with the test marked as
       // failed.
       fs::remove(p.table());
       ASSERT_EQ(mkfifo(p.table().c_str(), 0600), 0);
     },
     "it is a named pipe, not a plain file", "it is a named pipe, not a plain file", kRepair,
     nullptr, false},
    {"a folder as the table",
     [](const Places& p) {
       fs::remove(p.table());
       fs::create_directory(p.table());
     },
     "it is a folder, not a plain file", "it is a folder, not a plain file", kRepair, nullptr,
     false},
    {"the zero device linked as the table",
     [](const Places& p) {
       fs::remove(p.table());
       // Reading this device never reaches an end, so a program that followed the link and read to
       // the end of the file would hang here.
       fs::create_symlink("/dev/zero", p.table());
     },
     "it is a symbolic link, which is never followed",
     "it is a symbolic link, which is never followed", kRepair, nullptr, false},
    {"a table nobody may read",
     [](const Places& p) { fs::permissions(p.table(), fs::perms::none); }, "Permission denied",
     "Permission denied", kRepair, "33,30,20", false, true},
    {"CR-only line ends",
     [](const Places& p) {
       // Three entries parted by CR alone must all be read: 30 lands between 35 and 25, and since
       // no line was skipped there is no backup.
       WriteBytes(p.table(), Entry(40) + "\r" + Entry(35) + "\r" + Entry(25) + "\r");
     },
     nullptr, nullptr, nullptr, "40,35,30,25", false},
    {"lines the reader skips, and an older copy kept aside",
     [](const Places& p) {
       // The fixture's readable scores are 44 and 7. The skipped lines would be lost in the
       // rewritten table, so the old file must take the place of the older copy.
       WriteBytes(p.table(), ReadBytes(kFixtures / "damaged.HiScore"));
       WriteBytes(p.backup(), "an older copy\r\n");
     },
     nullptr, nullptr, nullptr, "44,30,7", true},
    {"lines the reader skips, and a folder where the copy goes",
     [](const Places& p) {
       // With a folder in the way the damaged file cannot be kept, so the insert stops before it
       // changes the table; a view needs no backup and still works.
       WriteBytes(p.table(), ReadBytes(kFixtures / "damaged.HiScore"));
       fs::create_directory(p.backup());
     },
     nullptr, "the file could not be kept as HiScore.1.bak: Is a directory",
     "Please move HiScore.1.bak away, then re-run Korvane.", nullptr, false},
    {"an over-long line before more entries",
     [](const Places& p) {
       // The middle line holds 71680 x's between its quotes. The entries 35 and 25 after it do not
       // reach the new table, which is "40,30", so the whole old file must be kept aside.
       WriteBytes(p.table(), Entry(40) + "\r\n\"" + std::string(70 * 1024, 'x') + "\"\r\n" +
                                 Entry(35) + "\r\n" + Entry(25) + "\r\n");
     },
     nullptr, nullptr, nullptr, "40,30", true},
    {"a table of 100 MB",
     [](const Places& p) {
       WriteBytes(p.table(), Entry(40) + "\r\n");
       // Growing the file fills it with zero bytes after the one good line; only the 40 is taken
       // from it.
       fs::resize_file(p.table(), 100u << 20);
     },
     nullptr, nullptr, nullptr, "40,30", true},
};

// Tells whether a name still stands for the same file without opening it, which matters for a
// named pipe, where opening could block, and for the 100 MB table.
struct FileId {
  ino_t inode = 0;
  off_t size = -1;
  bool operator==(const FileId&) const = default;
};
FileId IdOf(const fs::path& file) {
  // lstat looks at a link itself and not at its target. A missing file gives inode 0 and size -1,
  // so two missing files compare equal, as when no backup exists before or after.
  struct stat seen {};
  if (lstat(file.c_str(), &seen) != 0) return {};
  return {seen.st_ino, seen.st_size};
}

// Runs each case twice, as a view and as an insert, in fresh folders. The state is recorded after
// planting and before the call, so that later differences come from the program and not from the
// case.
TEST(PlantedFiles, NeitherViewNorInsertLosesTheTableOrWritesOutsideTheFolder) {
  for (const Case& c : kCases) {
    for (const bool insert : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (insert ? ", insert" : ", view"));
      testing::TempFolder outside("korvane-outside");
      testing::TestPc t;
      const Places places{t.scores_dir, outside.path};
      WriteBytes(places.victim(), "the player's own file\n");
      WriteBytes(places.table(), kOldTable);
      c.plant(places);
      const auto outside_before = Snapshot(outside.path);
      const FileId table_before = IdOf(places.table());
      // symlink_status keeps links out, and the limit of 1048576 bytes keeps out the 100 MB table;
      // for those, inode and size alone are compared.
      const bool small_plain_table = fs::is_regular_file(fs::symlink_status(places.table())) &&
                                     table_before.size < (1 << 20);
      const std::string bytes_before = small_plain_table ? ReadBytes(places.table()) : "";
      const bool readable = access(places.table().c_str(), R_OK) == 0;
      const FileId backup_before = IdOf(places.backup());

      // HighScores is called directly here, so the title that ShowScore would have left in the
      // context is set by hand.
      t.ctx->rank_title = "a Novice";
      // A refused insert may leave these keys unread, which is why this test does not ask whether
      // the script was used up.
      if (insert) t.console.QueueKeys("Ada\r");
      t.console.QueueKey(" ");  // ends the table's wait
      // -1 asks for a view only; 30 is high enough to enter the table and fits between the old
      // scores.
      int score = insert ? 30 : -1;
      bool ended = false;
      // A refusal leaves the program by an exception; catching it here lets the screen and the
      // files be checked afterwards.
      try {
        scores::HighScores(*t.ctx, "Klondike", 1, score);
      } catch (const platform::ProgramExit&) {
        ended = true;
      }

      EXPECT_EQ(Snapshot(outside.path), outside_before) << "something was written outside";
      const char* refusal = insert ? c.insert_refusal : c.view_refusal;
      // A user who can read the file in spite of its mode gets the normal outcome, so the case
      // then expects the stored scores instead.
      if (c.refused_only_when_unreadable && readable) refusal = nullptr;
      const std::string screen = ScreenText(t);
      const bool kept_aside = insert && !refusal && c.kept_aside;
      if (kept_aside) {
        // The same inode and size mean that the old file itself now stands under the backup name,
        // not a fresh copy of it.
        EXPECT_EQ(IdOf(places.backup()), table_before) << "the old file is not the backup";
      } else {
        EXPECT_EQ(IdOf(places.backup()), backup_before) << "a backup of a table that was read whole";
      }
      if (refusal) {
        EXPECT_TRUE(ended);
        EXPECT_EQ(t.Text(1, 1, 14), "Korvane error:");
        // The colon before and the full stop after pin the whole reason, so a longer or shorter
        // wording fails.
        EXPECT_NE(screen.find(std::string(": ") + refusal + "."), std::string::npos) << screen;
        EXPECT_NE(screen.find(c.advice), std::string::npos) << screen;
      } else {
        EXPECT_FALSE(ended) << screen;
        EXPECT_EQ(t.Text(2, 30, 51), "Hi Scores for Klondike");
      }
      // A view or a refused insert must leave the very same file in place: a rewrite with equal
      // bytes under a new inode fails too.
      if (refusal || !insert) {
        EXPECT_EQ(IdOf(places.table()), table_before) << "the old table was touched";
        if (small_plain_table) {
          EXPECT_EQ(ReadBytes(places.table()), bytes_before);
        }
        continue;
      }
      const scores::HighScoreTable stored = scores::ParseHighScoreFile(ReadBytes(places.table()));
      EXPECT_EQ(ScoresOf(stored), c.stored);
      // symlink_status also sees a dangling link, which plain exists would report as missing
      // because it follows the link.
      EXPECT_FALSE(fs::exists(fs::symlink_status(places.temporary())))
          << "the temporary name is left";
    }
  }
}

}  // namespace
}  // namespace korvane
