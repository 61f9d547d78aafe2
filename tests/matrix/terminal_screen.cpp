/*
 * Turns a captured pane's text into a grid of cells. The parser walks the bytes once with a pen
 * holding the current colours and attributes: SGR sequences change the pen, a newline moves to the
 * next row, and a glyph is stored with a copy of the pen. The text searches then work on the
 * glyphs of one row at a time.
 */
#include "matrix/terminal_screen.h"

#include <cstdlib>

namespace korvane::matrix {
namespace {

// The added ";" flushes the last number. A missing number counts as 0, so empty text yields a
// single 0, which ApplySgr takes as a reset.
std::vector<int> Parameters(const std::string& text) {
  std::vector<int> out;
  std::string current;
  for (const char c : text + ";") {
    if (c == ';' || c == ':') {
      out.push_back(current.empty() ? 0 : std::atoi(current.c_str()));
      current.clear();
    } else {
      current += c;
    }
  }
  return out;
}

// 38 and 48 take "5;n" or "2;r;g;b"; i is at the 38 or 48 and moves past what it took.
int ExtendedColour(const std::vector<int>& p, std::size_t& i) {
  // For 38;5;231 i moves from the 38 to the 231, and the caller's ++i then steps past it.
  if (i + 2 < p.size() && p[i + 1] == 5) {
    i += 2;
    return p[i];
  }
  if (i + 4 < p.size() && p[i + 1] == 2) {
    i += 4;
    return kDirectColour;
  }
  // An incomplete or unknown form drops the rest of the sequence, so that its numbers are not read
  // as attributes.
  i = p.size();
  return -1;
}

void ApplySgr(const std::string& parameters, TerminalCell& pen) {
  const std::vector<int> p = Parameters(parameters);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int n = p[i];
    if (n == 0) {
      // This also blanks the pen's glyph, which does not matter: the parser sets the glyph after
      // copying the pen.
      pen = TerminalCell{};
    } else if (n == 1) {
      pen.bold = true;
    } else if (n == 4) {
      pen.underline = true;
    } else if (n == 7) {
      pen.reverse = true;
    } else if (n == 22) {
      pen.bold = false;
    } else if (n == 24) {
      pen.underline = false;
    } else if (n == 27) {
      pen.reverse = false;
    } else if (n >= 30 && n <= 37) {
      pen.fg = n - 30;
    } else if (n == 38) {
      pen.fg = ExtendedColour(p, i);
    } else if (n == 39) {
      pen.fg = -1;
    } else if (n >= 40 && n <= 47) {
      pen.bg = n - 40;
    } else if (n == 48) {
      pen.bg = ExtendedColour(p, i);
    } else if (n == 49) {
      pen.bg = -1;
    } else if (n >= 90 && n <= 97) {
      // The bright colours follow the first eight: 91 becomes 9.
      pen.fg = n - 90 + 8;
    } else if (n >= 100 && n <= 107) {
      pen.bg = n - 100 + 8;
    }
  }
}

std::size_t Utf8Length(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

}  // namespace

std::string TerminalScreen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns; ++column) text += at(row, column).glyph;
  return text;
}

bool TerminalScreen::Shows(const std::string& text) const {
  for (int row = 1; row <= rows; ++row)
    if (RowText(row).find(text) != std::string::npos) return true;
  return false;
}

TerminalScreen ParsePaneCapture(const std::string& text, int rows, int columns) {
  TerminalScreen screen;
  screen.rows = rows;
  screen.columns = columns;
  // Cells the text never reaches keep these defaults, whatever the pen holds.
  screen.cells.assign(std::size_t(rows) * std::size_t(columns), TerminalCell{});
  TerminalCell pen;
  int row = 1, column = 1;
  for (std::size_t i = 0; i < text.size() && row <= rows;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++row, column = 1, ++i;
      continue;
    }
    if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
      // A byte from 0x40 to 0x7e ends the sequence. Only a final "m" touches the pen; others, such
      // as ?25l, are skipped whole. If no final byte comes, i lands past the end and the loop
      // stops.
      std::size_t end = i + 2;
      while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7e)) ++end;
      if (end < text.size() && text[end] == 'm') ApplySgr(text.substr(i + 2, end - i - 2), pen);
      i = end + 1;
      continue;
    }
    const std::size_t length = Utf8Length(c);
    // Glyphs beyond the right edge are read but not stored, so they cannot spill into the next
    // row.
    if (column <= columns) {
      TerminalCell& cell = screen.cells[std::size_t(row - 1) * std::size_t(columns) +
                                        std::size_t(column - 1)];
      cell = pen;
      cell.glyph = text.substr(i, length);
    }
    ++column;
    i += length;
  }
  return screen;
}

}  // namespace korvane::matrix
