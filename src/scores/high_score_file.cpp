/*
 * Converts between the bytes of a score file and a table of at most ten entries, and keeps that
 * table in order. Reading cuts the bytes into lines, parses each one strictly and sorts what was
 * accepted; writing fits every field to its width again and limits the scores. IsFieldByte is the
 * byte rule shared by both directions. No state is kept between calls and the disk is not touched.
 * InsertHighScore and EntryScore rely on falling scores, which reading establishes.
 */
#include "scores/high_score_file.h"

#include <algorithm>
#include <optional>

namespace korvane::scores {
namespace {

constexpr char kCtrlZ = 26;
constexpr int kMaxScore = 32767;

// A field cut or padded to its width; bytes that cannot stand in a field become blanks, so
// that a written line always reads back.
std::string FitField(std::string_view text, int width) {
  // substr takes what there is when the text is shorter than width, so the resize below only ever
  // pads.
  std::string out(text.substr(0, std::size_t(width)));
  for (char& c : out)
    if (!IsFieldByte(static_cast<unsigned char>(c))) c = ' ';
  out.resize(std::size_t(width), ' ');
  return out;
}

// A field as read: nullopt when it holds more than blanks past its width.
std::optional<std::string> ReadField(std::string_view text, int width) {
  // Extra blanks are tolerated, extra text is not: a date of 12 characters ending in two blanks is
  // cut to 10, while a letter at index 10 refuses it.
  if (text.size() > std::size_t(width) &&
      text.find_first_not_of(' ', std::size_t(width)) != std::string_view::npos)
    return std::nullopt;
  std::string out(text.substr(0, std::size_t(width)));
  out.resize(std::size_t(width), ' ');
  return out;
}

// A quoted text at the front of rest, taken off it.
std::optional<std::string_view> TakeQuoted(std::string_view& rest) {
  if (rest.empty() || rest.front() != '"') return std::nullopt;
  // The search starts at 1 to pass the opening quote. For "ab",7 close is 3, the text is ab, and
  // ,7 is left in rest.
  const std::size_t close = rest.find('"', 1);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view inside = rest.substr(1, close - 1);
  rest.remove_prefix(close + 1);
  return inside;
}

// Blanks, tabs, line ends and Ctrl+Z: nothing a rewrite could lose.
bool IsBlank(std::string_view text) {
  return text.find_first_not_of(std::string_view(" \t\r\n\x1a")) == std::string_view::npos;
}

bool TakeComma(std::string_view& rest) {
  if (rest.empty() || rest.front() != ',') return false;
  rest.remove_prefix(1);
  return true;
}

std::optional<int> ReadScore(std::string_view digits) {
  // Five digits give at most 99999, so the sum below cannot overflow an int; 40000 gets through
  // here and is refused by the kMaxScore test.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMaxScore) return std::nullopt;
  return value;
}

std::optional<HighScoreEntry> ParseLine(std::string_view line) {
  std::string_view rest = line;
  const auto date = TakeQuoted(rest);
  if (!date || !TakeComma(rest)) return std::nullopt;
  const auto name = TakeQuoted(rest);
  if (!name || !TakeComma(rest)) return std::nullopt;
  // The score must be all that is left of the line: even a blank after the last digit makes the
  // line malformed.
  const auto score = ReadScore(rest);
  if (!score) return std::nullopt;
  // Dates are what the clock writes: plain printable characters.
  for (char c : *date)
    if (c < 32 || c > 126) return std::nullopt;
  for (char c : *name)
    if (!IsFieldByte(static_cast<unsigned char>(c))) return std::nullopt;
  auto date_field = ReadField(*date, kDateWidth);
  auto name_field = ReadField(*name, kNameFieldWidth);
  if (!date_field || !name_field) return std::nullopt;
  return HighScoreEntry{std::move(*date_field), std::move(*name_field), *score};
}

}  // namespace

std::string HighScoreFileName(int game) { return "HiScore." + std::to_string(game); }

std::string MakeNameField(std::string_view name, std::string_view rank_title) {
  return FitField(name, kNameWidth) + FitField(rank_title, kTitleWidth);
}

bool IsFieldByte(unsigned char c) {
  return c != 0 && c != '"' && c != '\r' && c != '\n' && c != kCtrlZ;
}

HighScoreRead ReadHighScoreFile(std::string_view bytes) {
  HighScoreRead read;
  // The end mark is looked for before lines are split, so a Ctrl+Z between quotes ends the data
  // too.
  const std::size_t ctrl_z = bytes.find(kCtrlZ);
  if (ctrl_z != std::string_view::npos) {
    if (!IsBlank(bytes.substr(ctrl_z))) read.whole = false;
    bytes = bytes.substr(0, ctrl_z);
  }
  // Entries are counted, not lines, so a skipped line does not use up one of the ten places.
  while (!bytes.empty() && int(read.table.size()) < kTableSize) {
    const std::size_t end = bytes.find_first_of("\r\n");
    // Without a line end, end is npos and substr takes all the rest, so an unfinished last line is
    // still parsed.
    const std::string_view line = bytes.substr(0, end);
    std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end != std::string_view::npos && bytes[end] == '\r' && next < bytes.size() &&
        bytes[next] == '\n')
      ++next;  // CR LF is one line end
    bytes.remove_prefix(next);
    if (auto entry = ParseLine(line)) {
      read.table.push_back(std::move(*entry));
    } else if (!IsBlank(line)) {
      read.whole = false;
    }
  }
  // Something is left here only when the loop stopped at a full table.
  if (!IsBlank(bytes)) read.whole = false;  // lines past the tenth entry
  // A file edited by hand may be out of order; the insertion rule needs falling scores.
  std::stable_sort(
      read.table.begin(), read.table.end(),
      [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.score > b.score; });
  return read;
}

HighScoreTable ParseHighScoreFile(std::string_view bytes) {
  return ReadHighScoreFile(bytes).table;
}

std::string FormatHighScoreFile(const HighScoreTable& table) {
  std::string out;
  const std::size_t lines = std::min(table.size(), std::size_t(kTableSize));
  for (std::size_t k = 0; k < lines; ++k) {
    const HighScoreEntry& e = table[k];
    // The clamp keeps the score within what ReadScore accepts: -5 is written as 0 and 40000 as
    // 32767.
    out += '"' + FitField(e.date, kDateWidth) + "\",\"" + FitField(e.name_field, kNameFieldWidth) +
           "\"," + std::to_string(std::clamp(e.score, 0, kMaxScore)) + "\r\n";
  }
  return out;
}

int EntryScore(const HighScoreTable& table) {
  return int(table.size()) >= kTableSize ? table[kTableSize - 1].score : 0;
}

int InsertHighScore(HighScoreTable& table, HighScoreEntry entry) {
  if (int(table.size()) > kTableSize) table.resize(kTableSize);
  // Finds the first strictly lower score, so equal ones stay above: 70 put into 90, 70, 50 goes
  // before 50 and gets position 3.
  const auto below = std::find_if(table.begin(), table.end(),
                                  [&](const HighScoreEntry& e) { return e.score < entry.score; });
  if (below == table.end() && int(table.size()) == kTableSize) return 0;
  const auto at = table.insert(below, std::move(entry));
  const int position = int(at - table.begin()) + 1;
  // The new entry is never the one dropped: a full table with nothing lower has already returned
  // 0.
  if (int(table.size()) > kTableSize) table.pop_back();
  return position;
}

}  // namespace korvane::scores
