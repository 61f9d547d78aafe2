// A game's table of the ten best scores: which score enters it, taking a new entry (the
// player's name, the file rewritten) and showing it.
#pragma once
#include <string>

#include "dos/dos_files.h"
#include "dos/durable_file.h"
#include "scores/high_score_file.h"
#include "scores/score_context.h"

namespace korvane::scores {

// score on entry selects the mode:
//   -2  query: score = the tenth score of a full table, else 0; the screen is left cleared.
//   -1  view: the table is shown until a key or a mouse button.
//   other: insert that score: congratulate, take the name, store the entry with rank_title,
//       show the table with "==>" at the new entry.
// A file that cannot be read or written ends the program with a message; the old file stays.
void HighScores(ScoreContext& ctx, const std::string& game_name, int game, int& score);

// The table's file services, also used by two programs at once.
enum class ScoreFileStatus { kOk, kReadFailed, kWriteFailed };

// Reads game's table; a missing file is an empty table. On kReadFailed, error says why.
ScoreFileStatus LoadHighScores(const platform::GameDirectory& files, int game,
                               HighScoreTable& table, std::string& error);

// Under the table's lock: reads the file afresh (another program may have written it since
// it was shown), inserts the entry and rewrites the file durably. position: the entry's
// 1-based place, or 0 when it no longer enters (nothing is written then).
ScoreFileStatus StoreHighScore(const platform::GameDirectory& files, int game,
                               const HighScoreEntry& entry, HighScoreTable& table, int& position,
                               platform::FileError& error);

}  // namespace korvane::scores
