/*
 * Joins the high-score file to the screens that show it and add to it. HighScores loads the table
 * first, and its score argument then decides the path: a query hands the entry score back through
 * the same reference, a view goes straight to the table, and another value asks for a name and
 * stores an entry. Storing reads the file again under a lock, so the table shown afterwards is the
 * one from that second read. A file error on either path ends the program with a message instead
 * of returning.
 */
#include "scores/high_scores.h"

#include "input/mouse.h"
#include "input/wait_input.h"
#include "dos/durable_file.h"
#include "scores/input_field.h"
#include "scores/number_text.h"
#include "screen/attr.h"
#include "screen/direct_write.h"

namespace korvane::scores {
namespace {

// Requests passed in place of a score, so neither value can be entered in the table as a result.
constexpr int kQuery = -2, kView = -1;
// Ten lines of about sixty bytes; anything past this is not a table.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr int kExitScoreFile = 1;

// The program cannot go on without its table: say so in the system's voice and end.
[[noreturn]] void ScoreFileError(ScoreContext& ctx, ScoreFileStatus status,
                                 const std::string& file_name, const std::filesystem::path& folder,
                                 const platform::FileError& error) {
  const bool reading = status == ScoreFileStatus::kReadFailed;
  const std::string& reason = error.reason;
  ctx.pc.bios.ClearScreen();
  screen::WriteText(ctx, "Korvane error:", 1, 1, screen::kErrorTitleAttr, 0);
  const std::string lines[] = {
      std::string("I could not ") + (reading ? "read" : "write") + " the high-score file " +
          file_name + ": " + reason + ".",
      "It is in the folder " + folder.string(),
      reading ? "The table was left as it is." : "The old table is kept as it was.",
      reading ? "Please repair the file or move it away, then re-run Korvane."
      : !error.in_the_way.empty()
          ? "Please move " + error.in_the_way.filename().string() + " away, then re-run Korvane."
          : "Please free some space or make the folder writable, then re-run Korvane.",
  };
  int row = 3;
  for (const std::string& line : lines) {
    screen::WriteText(ctx, line, row, 1, screen::kErrorTextAttr, 0);
    // Rounds up to whole 80-column rows: 80 characters take (80 + 79) / 80 = 1 row, 81 take 2.
    row += (int(line.size()) + 79) / 80;  // a long folder name wraps onto the next row
  }
  ctx.pc.bios.Locate(row + 1, 1);
  ctx.pc.bios.SetCursorVisible(true);  // the shell prompt comes back here
  // This call must not come back: the function is declared noreturn, and its callers would
  // otherwise carry on with a table that was not read or saved.
  ctx.pc.EndProgram(kExitScoreFile);
}

void ShowTable(ScoreContext& ctx, const std::string& game_name, const HighScoreTable& table,
               int marked) {
  ctx.pc.bios.ClearScreen();
  screen::WriteText(ctx, "Hi Scores for " + game_name, 2, 30, screen::kTableTitleAttr, 0);
  screen::WriteText(ctx, "   Date            Name                  Rank        Score", 4, 10,
                    screen::kTableHeadingAttr, 0);
  // Entry 1 stands on row 6 and entry 10 on row 15; the arrow uses the same 5 + position, in the
  // free columns left of the date.
  for (int k = 1; k <= int(table.size()) && k <= kTableSize; ++k) {
    const HighScoreEntry& e = table[std::size_t(k - 1)];
    screen::WriteText(ctx, e.date + "    " + e.name_field + SignedNumberText(e.score), 5 + k, 10,
                      screen::kTableEntryAttr, 0);
  }
  if (marked > 0) screen::WriteText(ctx, "==>", 5 + marked, 6, screen::kNewEntryArrowAttr, 0);
}

// The table and where it was read from (empty: no file). A file longer than the reader looks
// at is not read whole either.
ScoreFileStatus ReadTable(const platform::GameDirectory& files, int game, HighScoreRead& read,
                          std::filesystem::path& read_from, std::string& error) {
  read = HighScoreRead{};
  read_from.clear();
  const auto path = files.ResolveScoreFile(HighScoreFileName(game));
  if (!path) return ScoreFileStatus::kOk;
  std::string bytes;
  // Asks for one byte past the limit, which tells a file of exactly 65536 bytes (complete) from a
  // longer one (65537 bytes come back, so it was cut).
  switch (platform::ReadFileBytes(*path, kMaxFileBytes + 1, bytes, error)) {
    // A file that vanished after its path was resolved counts as no file: the table is empty and
    // read_from stays empty.
    case platform::ReadResult::kMissing:
      return ScoreFileStatus::kOk;
    case platform::ReadResult::kFailed:
      return ScoreFileStatus::kReadFailed;
    case platform::ReadResult::kRead:
      break;
  }
  const bool cut = bytes.size() > kMaxFileBytes;
  if (cut) bytes.resize(kMaxFileBytes);
  read = ReadHighScoreFile(bytes);
  // The parser saw only the shortened text and cannot know about the rest, so the loss is recorded
  // here for StoreHighScore.
  if (cut) read.whole = false;
  read_from = *path;
  return ScoreFileStatus::kOk;
}

}  // namespace

ScoreFileStatus LoadHighScores(const platform::GameDirectory& files, int game,
                               HighScoreTable& table, std::string& error) {
  HighScoreRead read;
  std::filesystem::path read_from;
  const ScoreFileStatus status = ReadTable(files, game, read, read_from, error);
  // ReadTable resets its result first, so after a failure the caller gets an empty table, not its
  // old contents.
  table = std::move(read.table);
  return status;
}

// Reads, inserts and writes under one lock, so an entry saved by another copy of the program in
// the meantime is kept. The table may be read from a different path than the one written; only
// when both are the same does an incomplete read require setting the old file aside, since
// otherwise the rewrite does not touch it.
ScoreFileStatus StoreHighScore(const platform::GameDirectory& files, int game,
                               const HighScoreEntry& entry, HighScoreTable& table, int& position,
                               platform::FileError& error) {
  position = 0;
  table.clear();
  if (files.scores().empty()) {
    error = {files.scores_problem(), {}};
    return ScoreFileStatus::kWriteFailed;
  }
  const std::filesystem::path file = files.ScoreFilePath(HighScoreFileName(game));
  // The lock must be taken before the read and lives until the function returns, past the write.
  const auto lock = platform::FileLock::Acquire(file, error);
  if (!lock) return ScoreFileStatus::kWriteFailed;
  HighScoreRead read;
  std::filesystem::path read_from;
  if (ReadTable(files, game, read, read_from, error.reason) != ScoreFileStatus::kOk)
    return ScoreFileStatus::kReadFailed;
  table = std::move(read.table);
  position = InsertHighScore(table, entry);
  // A full table of equal or better scores is no error: nothing is written, and the caller gets
  // the table as read.
  if (position == 0) return ScoreFileStatus::kOk;
  // What the reader could not take in would go with the rewrite: the file is kept aside.
  if (!read.whole && read_from == file && !platform::KeepAside(*lock, error)) {
    position = 0;
    return ScoreFileStatus::kWriteFailed;
  }
  if (!platform::WriteFileDurably(*lock, FormatHighScoreFile(table), error)) {
    // The table already holds the new entry here, so callers must go by the status, not by its
    // contents.
    position = 0;
    return ScoreFileStatus::kWriteFailed;
  }
  return ScoreFileStatus::kOk;
}

void HighScores(ScoreContext& ctx, const std::string& game_name, int game, int& score) {
  if (ctx.mouse_on) input::MouseHide(ctx);
  const std::string file_name = HighScoreFileName(game);
  HighScoreTable table;
  platform::FileError error;
  // Loading before the name prompt means an unreadable file stops the program before the player
  // has typed anything.
  if (LoadHighScores(ctx.pc.files, game, table, error.reason) != ScoreFileStatus::kOk) {
    const auto path = ctx.pc.files.ResolveScoreFile(file_name);
    ScoreFileError(ctx, ScoreFileStatus::kReadFailed, file_name,
                   path ? path->parent_path() : ctx.pc.files.scores(), error);
  }
  ctx.pc.bios.ClearScreen();
  if (score == kQuery) {
    score = EntryScore(table);
    return;
  }

  int marked = 0;
  if (score != kView) {
    screen::WriteText(ctx, "Congratulations ! You have made the top ten !", 1, 10,
                      screen::kCongratulationsAttr, 0);
    screen::WriteText(ctx, "Enter your name :", 5, 5, screen::kNamePromptAttr, 0);
    std::string name;
    int f10_flag = 1;
    std::string outcome;
    InputField(ctx, 5, 25, name, kNameWidth, f10_flag, outcome);
    const HighScoreEntry entry{ctx.pc.clock.DateText(), MakeNameField(name, ctx.rank_title), score};
    // Sets marked to the entry's position, or to 0 if the score no longer fits, and then the table
    // appears without an arrow.
    const ScoreFileStatus status = StoreHighScore(ctx.pc.files, game, entry, table, marked, error);
    if (status != ScoreFileStatus::kOk) {
      const auto path = ctx.pc.files.ResolveScoreFile(file_name);
      // With no score folder to name, the message falls back to the data folder.
      const std::filesystem::path& written_in =
          ctx.pc.files.scores().empty() ? ctx.pc.files.data() : ctx.pc.files.scores();
      ScoreFileError(ctx, status, file_name,
                     status == ScoreFileStatus::kReadFailed && path ? path->parent_path()
                                                                    : written_in,
                     error);
    }
  }
  ShowTable(ctx, game_name, table, marked);
  if (ctx.mouse_on) input::MouseShow(ctx);
  input::WaitForKeyOrButton(ctx);
}

}  // namespace korvane::scores
