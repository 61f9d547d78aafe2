/*
 * Compares a logged screen with a terminal's cells and builds a text of the differences, empty
 * when there are none. A live screen must agree in size first, then in its cells, and last in its
 * cursor. A screen left for a shell skips the size and cursor checks; its rows are shifted instead
 * when the final text scrolled, and the shell's part of the cursor row is left out.
 */
#include "matrix/screen_match.h"

#include <algorithm>

namespace korvane::matrix {
namespace {

using support::LoggedCell;
using support::LoggedScreenRecord;

bool BlankGlyph(const std::string& glyph) {
  return glyph.empty() || glyph == " " || glyph == "\u00a0";
}

std::string Describe(const std::string& glyph, int fg, int bg, bool bold, bool underline,
                     bool reverse) {
  std::string out = "'" + glyph + "' fg " + std::to_string(fg) + " bg " + std::to_string(bg);
  if (bold) out += " bold";
  if (underline) out += " underline";
  if (reverse) out += " reverse";
  return out;
}

bool Matches(const LoggedCell& want, const TerminalCell& got) {
  if (want.glyph != got.glyph && !(BlankGlyph(want.glyph) && BlankGlyph(got.glyph))) return false;
  if (want.bg != got.bg || want.reverse != got.reverse || want.underline != got.underline)
    return false;
  // A plain blank shows only its background, so its foreground and bold may differ: 16 against 231
  // still matches. Reverse paints the cell with the foreground and an underline is drawn in it, so
  // there both count.
  const bool foreground_shows =
      !BlankGlyph(want.glyph) || want.reverse || want.underline || want.foreground_shows;
  return !foreground_shows || (want.fg == got.fg && want.bold == got.bold);
}

}  // namespace

std::string ScreenDifference(const LoggedScreenRecord& logged, const TerminalScreen& shown) {
  const bool live = logged.state == "live";
  if (live && (logged.rows != shown.rows || logged.columns != shown.columns))
    return "the log is of " + std::to_string(logged.rows) + " x " +
           std::to_string(logged.columns) + " cells, the terminal has " +
           std::to_string(shown.rows) + " x " + std::to_string(shown.columns) + "\n";
  // The final text scrolls the terminal when it puts the cursor under its last row.
  const int scrolled = !live && logged.cursor_row > shown.rows ? 1 : 0;
  // With 3 rows and the cursor logged on row 4, scrolled is 1: the shell's row is 3, and terminal
  // row 2 is held against logged row 3.
  const int shell_row = logged.cursor_row - scrolled;
  // Declared outside the lambda because expected returns a reference to it.
  const LoggedCell blank;
  const auto expected = [&](int row, int column) -> const LoggedCell& {
    const int source = row + scrolled;
    // Reached by the row that scrolling opened at the bottom, and by a terminal larger than a log
    // that is not live.
    if (source > logged.rows || column > logged.columns) return blank;
    return logged.at(source, column);
  };
  const auto expected_row = [&](int row) {
    std::string text;
    for (int column = 1; column <= shown.columns; ++column) text += expected(row, column).glyph;
    return text;
  };
  // A few cells of each of the first rows that differ, so that one wrong row does not hide
  // the others.
  constexpr int kCellsShown = 3, kRowsShown = 6;
  int differing = 0, rows_shown = 0;
  std::string out;
  for (int row = 1; row <= shown.rows; ++row) {
    std::string cells;
    int in_row = 0;
    for (int column = 1; column <= shown.columns; ++column) {
      // Cells left of the cursor on this row are still the program's and have been compared by
      // now.
      if (!live && row == shell_row && column >= logged.cursor_column) break;  // the prompt's
      const LoggedCell& want = expected(row, column);
      const TerminalCell& got = shown.at(row, column);
      if (Matches(want, got)) continue;
      ++differing;
      // The cell is already counted, so the total at the end includes those not printed. The
      // fourth difference in a row, or any after six printed rows, adds only to that count.
      if (rows_shown >= kRowsShown || ++in_row > kCellsShown) continue;
      cells += std::to_string(row) + "," + std::to_string(column) + ": sent " +
               Describe(want.glyph, want.fg, want.bg, want.bold, want.underline, want.reverse) +
               ", shown " +
               Describe(got.glyph, got.fg, got.bg, got.bold, got.underline, got.reverse) + "\n";
    }
    if (!cells.empty()) ++rows_shown;
    if (!cells.empty())
      out += cells + "  sent  row " + std::to_string(row) + " |" + expected_row(row) + "|\n" +
             "  shown row " + std::to_string(row) + " |" + shown.RowText(row) + "|\n";
  }
  if (differing > 0) out += std::to_string(differing) + " cells differ\n";
  // The cursor is looked at only once the cells agree, and its place only when both sides have it
  // visible.
  if (live && out.empty()) {
    const bool visible = logged.cursor_mode != 0;
    if (visible != shown.cursor_visible) {
      out += std::string("the cursor is ") + (shown.cursor_visible ? "shown" : "hidden") +
             ", sent " + (visible ? "shown" : "hidden") + "\n";
    } else if (visible && (logged.cursor_row != shown.cursor_row ||
                           logged.cursor_column != shown.cursor_column)) {
      out += "the cursor is at " + std::to_string(shown.cursor_row) + "," +
             std::to_string(shown.cursor_column) + ", sent to " +
             std::to_string(logged.cursor_row) + "," + std::to_string(logged.cursor_column) + "\n";
    }
  }
  return out;
}

}  // namespace korvane::matrix
