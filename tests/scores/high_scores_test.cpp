/*
 * Exercises the high-score screen and its file on a simulated PC. The first tests queue keys,
 * mouse events and actions, call the screen through one helper, then inspect the text, the
 * colours, the score argument and the bytes left on disk. That argument picks the mode: -2 asks
 * for the tenth score, -1 shows the table, and a score from play inserts an entry. Input must be
 * queued before the call, because the call itself consumes it. The later tests feed byte strings
 * straight to the reader, formatter and insertion, and finally let two processes store entries in
 * one file at the same time.
 */
#include "scores/high_scores.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "input/mouse.h"
#include "dos/durable_file.h"
#include "scores/high_score_file.h"
#include "screen/direct_write.h"
#include "support/file_bytes.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using scores::HighScoreEntry;
using scores::HighScoreTable;

const fs::path kFixtures = fs::path(KORVANE_TEST_DIR) / "scores" / "fixtures";

using testing::ReadBytes;
using testing::WriteBytes;

// Builds one line as the file stores it: quoted date, quoted name field, bare score, CR LF. The
// date and score go in unchecked, so the table's limits are left to the code under test.
std::string Line(const std::string& date, const std::string& name, const std::string& title,
                 int score) {
  return "\"" + date + "\",\"" + scores::MakeNameField(name, title) + "\"," +
         std::to_string(score) + "\r\n";
}

// A file of entries named "P<k>" with the given scores, in that order.
std::string FileWithScores(const std::vector<int>& table_scores) {
  std::string bytes;
  // The date's day runs 1 to 9 and starts again, so it stays one digit after the "0" and the date
  // keeps its ten characters: k = 8 gives 01-09, k = 9 gives 01-01. The numbered names let a test
  // tell equal scores apart.
  for (std::size_t k = 0; k < table_scores.size(); ++k)
    bytes += Line("01-0" + std::to_string(k % 9 + 1) + "-2025", "P" + std::to_string(k + 1),
                  "a Master", table_scores[k]);
  return bytes;
}

std::vector<int> Scores(const HighScoreTable& table) {
  std::vector<int> out;
  for (const auto& e : table) out.push_back(e.score);
  return out;
}

// Cuts the name part out of the fixed-width field and drops its padding. For an all-blank name
// find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty string.
std::string NameOf(const HighScoreEntry& e) {
  const std::string name = e.name_field.substr(0, scores::kNameWidth);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

// How a call came back; status means something only when ended is true.
struct Outcome {
  bool ended = false;
  int status = 0;
};

// Runs the screen for table 1, which is why the tests look at HiScore.1. A program exit arrives as
// an exception and is turned into a value here, so a test can still examine the screen and the
// files afterwards. The score is passed by reference because a query answers through it.
Outcome CallHighScores(testing::TestPc& t, const std::string& game_name, int& score) {
  Outcome run;
  try {
    scores::HighScores(*t.ctx, game_name, 1, score);
  } catch (const platform::ProgramExit& exit) {
    run.ended = true;
    run.status = exit.status;
  }
  return run;
}

TEST(HighScores, QueryGivesTheTenthScoreOfAFullTableElseZeroAndClearsTheScreen) {
  struct Case {
    std::vector<int> table;
    int expected;
  };
  // Nine entries must still give 0, since any score enters a table with a free place; only the
  // tenth entry sets a bar. The empty case writes no file at all, so it covers a missing file too.
  const Case cases[] = {
      {{}, 0},
      {{50, 45, 40, 35, 30, 25, 20, 15, 10}, 0},
      {{50, 45, 40, 35, 30, 25, 20, 15, 10, 5}, 5},
  };
  for (const Case& c : cases) {
    testing::TestPc t;
    if (!c.table.empty()) WriteBytes(t.scores_dir / "HiScore.1", FileWithScores(c.table));
    screen::WriteText(*t.ctx, "left over", 12, 30, 0x0E, 0);
    // -2 asks for the query. No key is queued, so the call has to return without waiting for
    // input.
    int score = -2;
    CallHighScores(t, "", score);
    EXPECT_EQ(score, c.expected) << c.table.size();
    EXPECT_EQ(t.Text(12, 30, 38), std::string(9, ' '));
    EXPECT_TRUE(t.console.script_done());  // nothing was waited for
  }
}

TEST(HighScores, InsertPlacesTheEntryBelowEqualScoresAndMarksIt) {
  struct Case {
    const char* what;
    std::vector<int> table;
    int score;
    int marker_row;
    std::vector<int> stored;
  };
  // Position 1 is drawn on row 6, so the marker row is the position plus 5. In the tie case a new
  // 25 goes below both older ones, to position 4 and row 9.
  const Case cases[] = {
      {"nine entries grow to ten",
       {50, 45, 40, 35, 30, 25, 20, 15, 10},
       1,
       15,
       {50, 45, 40, 35, 30, 25, 20, 15, 10, 1}},
      {"tie: below both older 25s", {30, 25, 25, 10}, 25, 9, {30, 25, 25, 25, 10}},
      {"full table drops its tenth",
       {50, 45, 40, 35, 30, 25, 20, 15, 10, 5},
       12,
       14,
       {50, 45, 40, 35, 30, 25, 20, 15, 12, 10}},
      {"new best", {30, 25}, 52, 6, {52, 30, 25}},
      {"first entry of a missing file", {}, 3, 6, {3}},
  };
  for (const Case& c : cases) {
    testing::TestPc t;
    const fs::path file = t.scores_dir / "HiScore.1";
    if (!c.table.empty()) WriteBytes(file, FileWithScores(c.table));
    t.ctx->rank_title = "a Novice";
    // The name and its Enter are consumed by the prompt, and the separate key after them by the
    // wait under the table. With either missing the script would not match what the call asks for.
    t.console.QueueKeys("New\r");
    t.console.QueueKey(" ");  // ends the table's wait
    int score = c.score;
    CallHighScores(t, "Klondike", score);
    EXPECT_EQ(score, c.score) << c.what;
    const HighScoreTable stored = scores::ParseHighScoreFile(ReadBytes(file));
    EXPECT_EQ(Scores(stored), c.stored) << c.what;
    const int position = c.marker_row - 5;
    // Has to be an ASSERT: the next check indexes the table with this position, and going on with
    // a table that is too short would read past its end.
    ASSERT_LE(position, int(stored.size())) << c.what;
    EXPECT_EQ(NameOf(stored[position - 1]), "New") << c.what;
    // Goes over all ten table rows, not just the expected one, so a second marker left on another
    // row fails as well.
    for (int row = 6; row <= 15; ++row)
      EXPECT_EQ(t.Text(row, 6, 8), row == c.marker_row ? "==>" : "   ") << c.what << row;
    EXPECT_EQ(t.Attr(c.marker_row, 6), 10) << c.what;
    EXPECT_TRUE(t.console.script_done()) << c.what;
  }
}

TEST(HighScores, InsertAsksForTheNameThenShowsTheTable) {
  testing::TestPc t;
  WriteBytes(t.scores_dir / "HiScore.1", ReadBytes(kFixtures / "two_entries.HiScore"));
  t.clock.SetDate("03-14-2026");
  t.ctx->rank_title = "an Apprentice";
  int present = 0;
  input::MouseInit(*t.ctx, present);
  input::MouseShow(*t.ctx);  // as the menus leave it
  t.ctx->mouse_on = 1;
  std::string asked;
  // Runs when the call first asks for input, before the name is typed. The prompt has to be
  // captured at that moment, because the table screen has replaced it by the time the call
  // returns.
  t.console.QueueAction([&] {
    asked = t.Text(1, 10, 54) + "|" + t.Text(5, 5, 21) + "|" + std::to_string(t.Attr(1, 10)) + "," +
            std::to_string(t.Attr(5, 5)) + "," + std::to_string(t.Attr(5, 25));
  });
  t.console.QueueKeys("Ada Lovelace\r");
  t.console.QueueKey("x");
  // 25 falls between the fixture's 33 and 20, so the new entry lands in the middle, on row 7, and
  // the older 20 moves down to row 8.
  int score = 25;
  CallHighScores(t, "Klondike", score);
  EXPECT_EQ(asked, "Congratulations ! You have made the top ten !|Enter your name :|14,3,48");
  // The file, byte for byte.
  EXPECT_EQ(ReadBytes(t.scores_dir / "HiScore.1"), ReadBytes(kFixtures / "after_insert.HiScore"));
  // The table screen.
  EXPECT_EQ(t.Text(2, 30, 51), "Hi Scores for Klondike");
  EXPECT_EQ(t.Attr(2, 30), 10);
  EXPECT_EQ(t.Text(4, 10, 67), "   Date            Name                  Rank        Score");
  EXPECT_EQ(t.Attr(4, 13), 13);
  // Builds the 57 characters of columns 10 to 66: a date of 10, 4 blanks, the 40-character name
  // field and a score of 3. The name thus starts in column 24 and the rank title, 25 further on,
  // in column 49.
  const auto row = [](const std::string& date, const std::string& name, const std::string& title,
                      const std::string& score) {
    return date + "    " + scores::MakeNameField(name, title) + score;
  };
  EXPECT_EQ(t.Text(6, 10, 66), row("11-05-2025", "Grace Hopper", "a Master", " 33"));
  // The full row adds up to 80: 9 columns up to the end of the marker and its blank, the 57 of the
  // entry, and 14 blanks.
  EXPECT_EQ(t.Text(7, 1, 80), "     ==> " +
                                  row("03-14-2026", "Ada Lovelace", "an Apprentice", " 25") +
                                  std::string(14, ' '));
  EXPECT_EQ(t.Text(8, 10, 66), row("12-24-2025", "Alan", "an Apprentice", " 20"));
  EXPECT_EQ(t.Text(7, 49, 61), "an Apprentice");  // the rank title's columns
  EXPECT_EQ(t.Text(7, 64, 66), " 25");
  EXPECT_EQ(t.Text(9, 1, 80), std::string(80, ' '));
  EXPECT_EQ(t.Attr(7, 10), 14);
  EXPECT_EQ(t.Attr(7, 66), 14);
  EXPECT_TRUE(t.pc->mouse.cursor_visible());  // shown again for the wait
  EXPECT_TRUE(t.console.script_done());
}

TEST(HighScores, AnEmptyNameIsStoredAsBlanksBeforeTheTitle) {
  testing::TestPc t;
  t.ctx->rank_title = "a Champion";
  t.console.QueueKey("\x1b");  // Esc keeps the (empty) text as the name
  t.console.QueueKey(" ");
  int score = 52;
  CallHighScores(t, "Klondike", score);
  const std::string line = ReadBytes(t.scores_dir / "HiScore.1");
  // The name keeps its 25 columns even when blank, so the title still starts where a reader
  // expects it. The title is padded to 15, which makes "a Champion" end in five blanks.
  EXPECT_EQ(line, "\"01-02-2026\",\"" + std::string(25, ' ') + "a Champion     \",52\r\n");
  // A blank name must not make the line count as malformed, or the entry would vanish at the next
  // reading.
  EXPECT_EQ(scores::ParseHighScoreFile(line).size(), 1u);
}

TEST(HighScores, ViewShowsTheTableUntilAKeyOrAButtonWithoutChangingIt) {
  for (bool by_click : {false, true}) {
    testing::TestPc t;
    const fs::path file = t.scores_dir / "HiScore.1";
    WriteBytes(file, ReadBytes(kFixtures / "two_entries.HiScore"));
    int present = 0;
    input::MouseInit(*t.ctx, present);
    t.ctx->mouse_on = 0;  // the buttons count even with mouse control off
    if (by_click) {
      // A press, some idle time, then the release. The gap keeps the two apart, so the call has to
      // wait for the release instead of finding it already there.
      t.console.QueueMouse(20, 20, 2);
      t.console.QueueIdle(2);
      t.console.QueueMouse(20, 20, 0);
    } else {
      t.console.QueueKey("q");
    }
    int score = -1;
    CallHighScores(t, " Klondike ", score);
    EXPECT_EQ(score, -1);
    // The game name is shown exactly as passed, with its own blanks, hence the two blanks after
    // "for".
    EXPECT_EQ(t.Text(2, 30, 53), "Hi Scores for  Klondike ");
    EXPECT_EQ(t.Text(6, 10, 19), "11-05-2025");
    EXPECT_EQ(t.Text(7, 10, 19), "12-24-2025");
    EXPECT_EQ(t.Text(6, 6, 8), "   ");
    EXPECT_EQ(ReadBytes(file), ReadBytes(kFixtures / "two_entries.HiScore"));
    EXPECT_TRUE(t.console.script_done()) << by_click;
    // Both start at 1 so that the 0 expected below can only come from MouseButtons. A button still
    // reported as held would end the next wait on its own.
    int left = 1, right = 1;
    input::MouseButtons(*t.ctx, left, right);
    EXPECT_EQ(right, 0) << "the release was taken with the press";
  }
}

TEST(HighScores, AMissingFileViewsAsJustTheTitleAndHeader) {
  testing::TestPc t;
  t.console.QueueKey(" ");
  int score = -1;
  CallHighScores(t, " Castle ", score);
  EXPECT_EQ(t.Text(4, 13, 16), "Date");
  for (int row = 5; row <= 25; ++row) EXPECT_EQ(t.Text(row), std::string(80, ' ')) << row;
  // Viewing must not create the file; only an insert writes one.
  EXPECT_FALSE(fs::exists(t.scores_dir / "HiScore.1"));
}

TEST(HighScores, ADamagedFileShowsOnlyItsSoundLines) {
  testing::TestPc t;
  const fs::path file = t.scores_dir / "HiScore.1";
  WriteBytes(file, ReadBytes(kFixtures / "damaged.HiScore"));
  t.console.QueueKey(" ");
  int score = -1;
  CallHighScores(t, " Klondike ", score);
  // The score column starts with a blank and is filled up on the right, so two digits show as "
  // 44" and a single digit as " 7 ", not lined up on the units.
  EXPECT_EQ(t.Text(6, 1, 80), std::string(9, ' ') + "02-02-2026    " +
                                  scores::MakeNameField("Kept One", "an Expert") + " 44" +
                                  std::string(14, ' '));
  EXPECT_EQ(t.Text(7, 10, 66),
            "05-05-2026    " + scores::MakeNameField("Kept Two", "a Novice") + " 7 ");
  for (int row = 8; row <= 25; ++row) EXPECT_EQ(t.Text(row), std::string(80, ' ')) << row;
}

TEST(HighScores, AnEntryWrittenMeanwhileByAnotherProgramIsKept) {
  testing::TestPc t;
  const fs::path file = t.scores_dir / "HiScore.1";
  WriteBytes(file, FileWithScores({40, 30}));
  t.ctx->rank_title = "a Master";
  // The name is split around the action, so the other entry reaches the file after this call has
  // begun but before Enter ends the prompt.
  t.console.QueueKeys("Me");
  t.console.QueueAction([&] {
    // The other copy of the program stores its entry while this one's name is typed.
    HighScoreTable table;
    int position = 0;
    platform::FileError error;
    ASSERT_EQ(scores::StoreHighScore(t.pc->files, 1,
                                     {"01-01-2026", scores::MakeNameField("Other", "a Master"), 35},
                                     table, position, error),
              scores::ScoreFileStatus::kOk);
  });
  t.console.QueueKeys("\r ");
  int score = 33;
  CallHighScores(t, "Klondike", score);
  const HighScoreTable stored = scores::ParseHighScoreFile(ReadBytes(file));
  // The 35 survives only if the table is read again when the entry is stored. Inserting 33 into
  // the {40, 30} that was there at the start would have written 40, 33, 30 over it.
  ASSERT_EQ(Scores(stored), (std::vector<int>{40, 35, 33, 30}));
  EXPECT_EQ(NameOf(stored[1]), "Other");
  EXPECT_EQ(NameOf(stored[2]), "Me");
  EXPECT_EQ(t.Text(8, 6, 8), "==>");  // the marker follows the entry's place in the new table
}

TEST(HighScores, AFileThatCannotBeWrittenEndsTheProgramAndKeepsTheOldTable) {
  testing::TestPc t;
  const fs::path file = t.scores_dir / "HiScore.1";
  const std::string old = ReadBytes(kFixtures / "two_entries.HiScore");
  WriteBytes(file, old);
  // The temporary file cannot be made (works whoever runs the test, root included).
  fs::create_directory(platform::TemporaryPathFor(file));
  t.console.QueueKeys("Ada\r");
  int score = 30;
  const Outcome run = CallHighScores(t, "Klondike", score);
  EXPECT_TRUE(run.ended);
  // A nonzero status lets whoever started the program see that it failed.
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(t.Text(1, 1, 14), "Korvane error:");
  EXPECT_NE(t.Text(3).find("could not write the high-score file HiScore.1: Is a directory."),
            std::string::npos)
      << t.Text(3);
  EXPECT_NE(t.Text(4).find(t.scores_dir.string()), std::string::npos) << t.Text(4);
  EXPECT_EQ(t.Text(5, 1, 32), "The old table is kept as it was.");
  EXPECT_EQ(ReadBytes(file), old);
}

// A full disk as a file-size limit, with its signal left at the default action (which ends a
// process): the write fails as a write, with the message, and the old table stays.
TEST(HighScores, AFileSizeLimitIsAWriteErrorWithTheMessageAndTheOldTable) {
  testing::TestPc t;
  const fs::path file = t.scores_dir / "HiScore.1";
  const std::string old = ReadBytes(kFixtures / "two_entries.HiScore");
  WriteBytes(file, old);
  // The child's screen lives in its own copy of memory, so what it shows has to come back to the
  // parent through this pipe.
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  // The size limit and the signal setting belong to a whole process and a lowered hard limit
  // cannot normally be raised again, so they are applied in a child and the test runner stays as
  // it was.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    signal(SIGXFSZ, SIG_DFL);
    // A line with a two-digit score takes 60 bytes, so the table of three entries needs 180 and
    // runs into the limit partway. The limit applies to regular files, so the report through the
    // pipe is not affected.
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    t.console.QueueKeys("Ada\r");
    int score = 30;
    const Outcome run = CallHighScores(t, "Klondike", score);
    const std::string seen = t.Text(3) + "\n" + t.Text(5) + "\n" + (run.ended ? "ended" : "went on");
    // _exit leaves at once, without returning into the test framework or flushing output buffers
    // copied from the parent. A report cut short gives status 1.
    _exit(write(report[1], seen.data(), seen.size()) == ssize_t(seen.size()) ? 0 : 1);
  }
  // The parent must close its own copy of the write end; otherwise the read loop below would never
  // see the end of the data and would hang.
  close(report[1]);
  std::string seen;
  char buffer[512];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) seen.append(buffer, size_t(n));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Had the signal's default action struck, the child would have been killed, WIFEXITED would be
  // false and the test would fail here.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_NE(seen.find("could not write the high-score file HiScore.1: File too large."),
            std::string::npos)
      << seen;
  EXPECT_NE(seen.find("The old table is kept as it was."), std::string::npos) << seen;
  EXPECT_NE(seen.find("\nended"), std::string::npos) << seen;
  EXPECT_EQ(ReadBytes(file), old);
  // The half-written temporary file must be gone too, not only the old table intact.
  EXPECT_FALSE(fs::exists(platform::TemporaryPathFor(file)));
}

// No folder could be found for the tables: an insert ends with the reason, nothing written.
TEST(HighScores, WithoutAFolderForTheTablesAnInsertSaysWhy) {
  testing::TestPc t;
  const std::string problem = "there is no home folder to keep the tables in";
  // Replaces the PC's file access with one that carries a reason for having no folder; that reason
  // must appear word for word in the message.
  t.pc->files = platform::GameDirectory(t.scores_dir, {}, problem);
  t.console.QueueKeys("Ada\r");
  int score = 30;
  const Outcome run = CallHighScores(t, "Klondike", score);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(t.Text(1, 1, 14), "Korvane error:");
  const std::string message = t.Text(3) + t.Text(4);  // a line longer than a row goes on
  EXPECT_NE(message.find("could not write the high-score file HiScore.1: " + problem + "."),
            std::string::npos)
      << message;
  EXPECT_TRUE(fs::is_empty(t.scores_dir));
}

// --- The file format ---

TEST(HighScoreFile, ReadingSkipsEveryMalformedLine) {
  const std::string good = Line("01-02-2026", "Good", "a Novice", 9);
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> scores;
  };
  const std::string name40 = scores::MakeNameField("Name", "a Novice");
  // Most bad lines carry the score 30 and are followed by a good line with 9. The expected {9}
  // therefore shows two things: the bad line was dropped, and reading went on after it. Strings
  // with a NUL are given their length, since a plain literal would stop at that byte.
  const Case cases[] = {
      {"a sound line", good, {9}},
      {"LF line ends and no end at all",
       "\"01-02-2026\",\"" + name40 + "\",8\n\"01-02-2026\",\"" + name40 + "\",7",
       {8, 7}},
      {"no opening quote", "01-02-2026\",\"" + name40 + "\",30\r\n" + good, {9}},
      {"no closing quote", "\"01-02-2026\",\"" + name40 + ",30\r\n" + good, {9}},
      {"no comma", "\"01-02-2026\"\"" + name40 + "\",30\r\n" + good, {9}},
      {"no score", "\"01-02-2026\",\"" + name40 + "\",\r\n" + good, {9}},
      {"a score that is no number", "\"01-02-2026\",\"" + name40 + "\",3x\r\n" + good, {9}},
      {"a negative score", "\"01-02-2026\",\"" + name40 + "\",-3\r\n" + good, {9}},
      {"a score beyond 16 bits", "\"01-02-2026\",\"" + name40 + "\",99999\r\n" + good, {9}},
      {"something after the score", "\"01-02-2026\",\"" + name40 + "\",30 x\r\n" + good, {9}},
      {"an over-long name", "\"01-02-2026\",\"" + name40 + "X\",30\r\n" + good, {9}},
      {"an over-long date", "\"01-02-20260\",\"" + name40 + "\",30\r\n" + good, {9}},
      {"a control byte in the date", "\"01-02\t2026\",\"" + name40 + "\",30\r\n" + good, {9}},
      {"NUL in the name", "\"01-02-2026\",\"" + std::string("Na\0me", 5) + "\",30\r\n" + good, {9}},
      {"a lone CR", "\"01-02-2026\",\"Na\rme\",30\r\n" + good, {9}},
      {"binary garbage", std::string("\x00\xff\xfe\x01\"\",\"\",\r\x80", 12) + "\n" + good, {9}},
      {"blank lines", "\r\n\r\n" + good + "\r\n", {9}},
      {"Ctrl+Z ends a DOS text file", good + "\x1a" + good, {9}},
      {"ten entries at most",
       FileWithScores({52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30}),
       {52, 50, 48, 46, 44, 42, 40, 38, 36, 34}},
      {"out of order: sorted, equal scores keep their order",
       FileWithScores({10, 30, 20, 30}),
       {30, 30, 20, 10}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Scores(scores::ParseHighScoreFile(c.bytes)), c.scores) << c.what;
  // The scores alone cannot show which of the two 30s came first. The names can: P2 stood before
  // P4 in the file and must stay ahead of it after sorting.
  const HighScoreTable sorted = scores::ParseHighScoreFile(FileWithScores({10, 30, 20, 30}));
  EXPECT_EQ(NameOf(sorted[0]), "P2");
  EXPECT_EQ(NameOf(sorted[1]), "P4");
}

// What a rewrite would lose tells a file read whole from one that is not.
TEST(HighScoreFile, ReadingTellsWhetherTheWholeFileWasTakenIn) {
  const std::string good = Line("01-02-2026", "Good", "a Novice", 9);
  const std::string bare = good.substr(0, good.size() - 2);  // without its line end
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> scores;
    bool whole;
  };
  // Blank lines and a closing Ctrl+Z hold nothing to lose, so the file still counts as whole. A
  // malformed line, an entry behind Ctrl+Z or an eleventh entry would disappear in a rewrite, so
  // each makes it false even though the table itself is usable.
  const Case cases[] = {
      {"an empty file", "", {}, true},
      {"CR LF line ends", good + good, {9, 9}, true},
      {"CR-only line ends", bare + "\r" + bare + "\r" + bare, {9, 9, 9}, true},
      {"LF-only line ends", bare + "\n" + bare + "\n", {9, 9}, true},
      {"blank lines and a closing Ctrl+Z", "\r\n" + good + " \r\n\r\n\x1a", {9}, true},
      {"a malformed line", good + "\"01-02-2026\",30\r\n" + good, {9, 9}, false},
      {"an entry after Ctrl+Z", good + "\x1a" + good, {9}, false},
      {"lines past the tenth entry", FileWithScores({52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32}),
       {52, 50, 48, 46, 44, 42, 40, 38, 36, 34}, false},
      {"ten entries and a blank line", FileWithScores({52, 50, 48, 46, 44, 42, 40, 38, 36, 34}) +
                                           "\r\n",
       {52, 50, 48, 46, 44, 42, 40, 38, 36, 34}, true},
  };
  for (const Case& c : cases) {
    const scores::HighScoreRead read = scores::ReadHighScoreFile(c.bytes);
    EXPECT_EQ(Scores(read.table), c.scores) << c.what;
    EXPECT_EQ(read.whole, c.whole) << c.what;
  }
}

TEST(HighScoreFile, ReadingPadsShortFieldsAndCutsTrailingBlanks) {
  // Short fields are filled with blanks: the 8-character date grows to 10 and the 14-character
  // name field to 40. Fields that are too long pass only when the excess is blanks, unlike the
  // over-long name ending in X that is refused above.
  const HighScoreTable table = scores::ParseHighScoreFile(
      "\"1-2-2026\",\"Kim  an Expert\",41\r\n"
      "\"01-02-2026   \",\"" +
      scores::MakeNameField("Lee", "a Master") + "      \",30\r\n");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].date, "1-2-2026  ");
  EXPECT_EQ(table[0].name_field, "Kim  an Expert" + std::string(26, ' '));
  EXPECT_EQ(table[1].date, "01-02-2026");
  EXPECT_EQ(table[1].name_field, scores::MakeNameField("Lee", "a Master"));
}

TEST(HighScoreFile, EveryNameTheFieldTakesReadsBack) {
  // Names made of every byte the name entry accepts, written and read again.
  HighScoreTable table;
  std::string all;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int c = 1; c < 256; ++c)
    if (scores::IsFieldByte(static_cast<unsigned char>(c))) all += char(c);
  // Cuts the accepted bytes into ten names of 25, enough for 250 of them. substr throws if a
  // start, at most 225, lies past the end. The scores fall from 50 to 41, so the sort on reading
  // leaves the order alone and the tables can be compared directly.
  for (std::size_t k = 0; k < 10; ++k)
    table.push_back(
        {"01-02-2026", scores::MakeNameField(all.substr(k * 25, 25), "a Novice"), int(50 - k)});
  EXPECT_EQ(scores::ParseHighScoreFile(scores::FormatHighScoreFile(table)), table);
}

TEST(HighScoreFile, FormatWritesTheFixedLayout) {
  HighScoreTable table = {{"03-14-2026", scores::MakeNameField("Ada", "an Apprentice"), 25},
                          {"03-15-2026", scores::MakeNameField("", "a Novice"), 3}};
  // The name takes 25 characters and the title 15, both filled with blanks, and the score is
  // written without padding. An empty name still takes its full 25.
  EXPECT_EQ(scores::FormatHighScoreFile(table),
            "\"03-14-2026\",\"Ada                      an Apprentice  \",25\r\n"
            "\"03-15-2026\",\"                         a Novice       \",3\r\n");
  // A name longer than its width is cut, never pushed into the title.
  EXPECT_EQ(scores::MakeNameField(std::string(30, 'n'), "a Master"),
            std::string(25, 'n') + "a Master       ");
  EXPECT_EQ(scores::HighScoreFileName(3), "HiScore.3");
}

TEST(HighScoreFile, InsertionKeepsTheOlderOfEqualScoresHigher) {
  struct Case {
    std::vector<int> table;
    int score;
    int position;
    std::vector<int> after;
  };
  // Positions count from 1, and 0 means the entry did not get in. In the full table ending in 5, a
  // 6 takes place 10 and pushes the 5 out, while another 5 would go below the old one, to place
  // 11, and is dropped.
  const Case cases[] = {
      {{}, 5, 1, {5}},
      {{30, 25, 25, 10}, 25, 4, {30, 25, 25, 25, 10}},
      {{30, 25, 25, 10}, 31, 1, {31, 30, 25, 25, 10}},
      {{30, 25, 25, 10}, 1, 5, {30, 25, 25, 10, 1}},
      {{50, 45, 40, 35, 30, 25, 20, 15, 10, 5}, 6, 10, {50, 45, 40, 35, 30, 25, 20, 15, 10, 6}},
      // A full table that another program filled with better scores meanwhile.
      {{50, 45, 40, 35, 30, 25, 20, 15, 10, 5}, 5, 0, {50, 45, 40, 35, 30, 25, 20, 15, 10, 5}},
  };
  for (const Case& c : cases) {
    HighScoreTable table = scores::ParseHighScoreFile(FileWithScores(c.table));
    EXPECT_EQ(
        scores::InsertHighScore(table, {"01-02-2026", scores::MakeNameField("New", ""), c.score}),
        c.position)
        << c.score;
    EXPECT_EQ(Scores(table), c.after) << c.score;
    // With position 0 there is no entry to look at, and the index would be -1.
    if (c.position > 0) {
      EXPECT_EQ(NameOf(table[c.position - 1]), "New");
    }
  }
}

// --- Two programs at once ---

TEST(HighScoreStore, TwoProgramsInsertingAtOnceLoseNeitherEntry) {
  testing::TestPc t;
  const platform::GameDirectory files = t.pc->files;
  // Repeated because a lost entry depends on how the two processes happen to interleave; one round
  // could pass by luck.
  for (int round = 0; round < 10; ++round) {
    // Each round starts without a file, so the ten names counted at its end were all stored in
    // that round.
    fs::remove(t.scores_dir / "HiScore.2");
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
      children[child] = fork();
      ASSERT_GE(children[child], 0);
      if (children[child] == 0) {
        // A child that kept its write end open would hold the pipe open itself, and its read below
        // would never return.
        close(go[1]);
        char c;
        if (read(go[0], &c, 1) != 0) _exit(3);  // both start when the pipe is closed
        for (int k = 0; k < 5; ++k) {
          HighScoreTable table;
          int position = 0;
          platform::FileError error;
          // Child 0 stores 10, 12, 14, 16, 18 and child 1 stores 11, 13, 15, 17, 19. Ten different
          // scores fill the table exactly, so no entry is pushed out by rank and position 0 is
          // always a failure.
          const HighScoreEntry entry{
              "01-02-2026",
              scores::MakeNameField("C" + std::to_string(child) + "-" + std::to_string(k),
                                    "a Master"),
              10 + 2 * k + child};
          if (scores::StoreHighScore(files, 2, entry, table, position, error) !=
                  scores::ScoreFileStatus::kOk ||
              position == 0)
            _exit(1);
        }
        _exit(0);
      }
    }
    // Closing the parent's write end is the starting signal: both reads then return 0. It comes
    // after both forks, so neither child gets a head start.
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      // Status 3 means the start signal went wrong, 1 that an entry could not be stored or got no
      // place.
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const HighScoreTable stored = scores::ParseHighScoreFile(ReadBytes(t.scores_dir / "HiScore.2"));
    std::set<std::string> names;
    for (const auto& e : stored) names.insert(NameOf(e));
    // If one process had written back a table read before the other's entry arrived, that entry
    // would be missing and fewer than ten names would remain.
    ASSERT_EQ(names.size(), 10u) << "round " << round;
    EXPECT_EQ(Scores(stored), (std::vector<int>{19, 18, 17, 16, 15, 14, 13, 12, 11, 10}));
  }
}

}  // namespace
}  // namespace korvane
