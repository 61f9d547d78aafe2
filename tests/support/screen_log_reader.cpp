/*
 * Turns the text of a screen log into a record of cells, giving up at the first thing out of place
 * with the reason in error. The order is fixed: header, size, cursor, glyph encoding, then the
 * text of each row, and after all the text the looks of each row. The size has to come before the
 * rows because it allots the cells that the text and look passes fill in turn.
 */
#include "support/screen_log_reader.h"

#include <fstream>
#include <sstream>

namespace korvane::support {
namespace {

// The glyphs of a row: a UTF-8 sequence or a byte each.
std::vector<std::string> SplitGlyphs(const std::string& text, bool utf8) {
  std::vector<std::string> glyphs;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // In UTF-8 the lead byte gives the length: 0xE2 starts a glyph of three bytes. A sequence cut
    // off at the end of the row is kept as the shorter glyph that substr returns.
    if (utf8) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    glyphs.push_back(text.substr(i, length));
    i += length;
  }
  return glyphs;
}

bool ParseLook(const std::string& field, LoggedCell& cell) {
  const std::size_t first = field.find('/');
  // A field such as "7/0/bu" splits at both slashes into foreground 7, background 0 and the flags
  // b and u. When there is no first slash the search starts at npos and finds nothing, so the one
  // test below covers both cases.
  const std::size_t second = field.find('/', first == std::string::npos ? first : first + 1);
  if (first == std::string::npos || second == std::string::npos) return false;
  try {
    cell.fg = std::stoi(field.substr(0, first));
    cell.bg = std::stoi(field.substr(first + 1, second - first - 1));
  } catch (...) {
    return false;
  }
  // An unknown letter fails the whole log, so a flag added to the log needs a case here too. The
  // cell may be partly filled by then, which does no harm because the caller drops the screen.
  for (const char flag : field.substr(second + 1)) {
    switch (flag) {
      case 'b': cell.bold = true; break;
      case 'u': cell.underline = true; break;
      case 'r': cell.reverse = true; break;
      case 's': cell.foreground_shows = true; break;
      case 'a': cell.line_drawing = true; break;
      case '-': break;
      default: return false;
    }
  }
  return true;
}

std::optional<LoggedScreenRecord> Fail(std::string& error, const std::string& reason) {
  error = reason;
  return std::nullopt;
}

}  // namespace

std::string LoggedScreenRecord::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns; ++column) text += at(row, column).glyph;
  return text;
}

std::optional<LoggedScreenRecord> ParseScreenLog(const std::string& text, std::string& error) {
  std::istringstream in(text);
  LoggedScreenRecord screen;
  std::string word, word2, glyphs;
  std::string line;
  if (!std::getline(in, line)) return Fail(error, "empty");
  {
    // The header is read from its own line, so a short one fails instead of taking its missing
    // words from the size line.
    std::istringstream head(line);
    if (!(head >> word >> word2 >> screen.sequence >> screen.state) || word != "korvane" ||
        word2 != "screen")
      return Fail(error, "no header: " + line);
  }
  if (!(in >> word >> screen.rows >> screen.columns) || word != "size")
    return Fail(error, "no size");
  if (!(in >> word >> screen.cursor_mode >> screen.cursor_row >> screen.cursor_column) ||
      word != "cursor")
    return Fail(error, "no cursor");
  if (!(in >> word >> glyphs) || word != "glyphs") return Fail(error, "no glyph encoding");
  screen.utf8 = glyphs == "utf-8";
  // Checked before the cells are allotted: a negative size would turn into a huge std::size_t, and
  // the upper limit holds a damaged log to a million cells.
  if (screen.rows <= 0 || screen.columns <= 0 || screen.rows > 1000 || screen.columns > 1000)
    return Fail(error, "a size of " + std::to_string(screen.rows) + " x " +
                           std::to_string(screen.columns));
  // The reads with >> stop before the newline. Without this call the first getline of the loop
  // would return that empty remainder instead of row 1.
  std::getline(in, line);  // the rest of the encoding's line
  screen.cells.assign(std::size_t(screen.rows) * std::size_t(screen.columns), LoggedCell{});
  for (int row = 1; row <= screen.rows; ++row) {
    if (!std::getline(in, line)) return Fail(error, "text of row " + std::to_string(row) + " missing");
    const std::string prefix = "text " + std::to_string(row) + " |";
    // Blanks and bars can be glyphs of the row, so only the prefix and the last bar are taken as
    // its frame. The length test keeps the prefix's own bar from passing as the closing one.
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '|')
      return Fail(error, "bad text line: " + line);
    const std::vector<std::string> cells =
        SplitGlyphs(line.substr(prefix.size(), line.size() - prefix.size() - 1), screen.utf8);
    if (int(cells.size()) != screen.columns)
      return Fail(error, "row " + std::to_string(row) + " has " + std::to_string(cells.size()) +
                             " glyphs");
    for (int column = 1; column <= screen.columns; ++column)
      screen.cells[std::size_t(row - 1) * std::size_t(screen.columns) + std::size_t(column - 1)]
          .glyph = cells[std::size_t(column - 1)];
  }
  // Looks hold no blanks, so they are read word by word, and the row number catches a row left out
  // or out of order.
  for (int row = 1; row <= screen.rows; ++row) {
    int number = 0;
    if (!(in >> word >> number) || word != "look" || number != row)
      return Fail(error, "look of row " + std::to_string(row) + " missing");
    for (int column = 1; column <= screen.columns; ++column) {
      std::string field;
      LoggedCell& cell =
          screen.cells[std::size_t(row - 1) * std::size_t(screen.columns) + std::size_t(column - 1)];
      if (!(in >> field) || !ParseLook(field, cell))
        return Fail(error, "bad look at " + std::to_string(row) + "," + std::to_string(column));
    }
  }
  return screen;
}

std::optional<LoggedScreenRecord> ReadScreenLog(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(error, "no log at " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return ParseScreenLog(text.str(), error);
}

}  // namespace korvane::support
