// A game's high-score table and its file, as plain data and pure functions. One line per
// entry, best first, at most ten lines, no header:
//   "mm-dd-yyyy","<name, 25 wide><rank title, 15 wide>",score CR LF
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace korvane::scores {

inline constexpr int kTableSize = 10;
inline constexpr int kDateWidth = 10;
inline constexpr int kNameWidth = 25;
inline constexpr int kTitleWidth = 15;
inline constexpr int kNameFieldWidth = kNameWidth + kTitleWidth;

struct HighScoreEntry {
  std::string date;        // mm-dd-yyyy
  std::string name_field;  // name and rank title, never stored apart
  int score = 0;
  bool operator==(const HighScoreEntry&) const = default;
};

// Entries in order of falling score, the older of equal scores higher; at most ten.
using HighScoreTable = std::vector<HighScoreEntry>;

// "HiScore." followed by the game number.
std::string HighScoreFileName(int game);

// The name padded to 25 characters, then the rank title padded to 15.
std::string MakeNameField(std::string_view name, std::string_view rank_title);

// Whether a byte can stand inside a quoted field: the format has no escapes, lines end in
// CR LF, Ctrl+Z ends a DOS text file, and NUL marks a binary file.
bool IsFieldByte(unsigned char c);

// A table as read, and whether the file held nothing more than it: whole is false when a line
// had to be skipped, or text stands after the tenth entry or after Ctrl+Z. Rewriting such a
// file would lose what could not be read.
struct HighScoreRead {
  HighScoreTable table;
  bool whole = true;
};

// Reads a file defensively: lines end in CR LF, LF or CR alone; a malformed line is skipped,
// reading ends at Ctrl+Z or after ten entries, short fields are padded to their widths and
// trailing blanks past them dropped. Blank lines are no loss.
HighScoreRead ReadHighScoreFile(std::string_view bytes);
HighScoreTable ParseHighScoreFile(std::string_view bytes);
std::string FormatHighScoreFile(const HighScoreTable& table);

// The score of entry 10 of a full table, else 0: a new score must beat it to enter.
int EntryScore(const HighScoreTable& table);

// Puts the entry below every entry of equal or higher score (a full table drops its tenth)
// and gives its 1-based position; 0, with the table unchanged, when a full table holds ten
// better or equal scores.
int InsertHighScore(HighScoreTable& table, HighScoreEntry entry);

}  // namespace korvane::scores
