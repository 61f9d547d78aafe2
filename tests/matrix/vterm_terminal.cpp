/*
 * Runs an interactive sh on a pseudo-terminal and copies its decoded cells into a TerminalScreen.
 * The constructor starts the shell, and every later call goes through pty_.
 */
#include "matrix/vterm_terminal.h"

namespace korvane::matrix {
namespace {

// Every RGB colour becomes the one kDirectColour, so two different direct colours look alike in a
// capture; -1 stands for the default.
int ColourNumber(const pty::Colour& colour) {
  switch (colour.kind) {
    case pty::Colour::Kind::kDefault: return -1;
    case pty::Colour::Kind::kIndexed: return colour.index;
    case pty::Colour::Kind::kRgb: return kDirectColour;
  }
  return -1;
}

}  // namespace

VtermTerminal::VtermTerminal(const TerminalKind& kind, const TerminalPlace& place) {
  pty::Launch launch;
  launch.program = "/bin/sh";
  launch.args = {"-i"};
  launch.env = place.shell_environment;
  launch.env.push_back("TERM=" + kind.term);
  launch.cwd = place.home;
  launch.rows = place.rows;
  launch.columns = place.columns;
  pty_ = std::make_unique<pty::PtyTerminal>(launch);
}

TerminalScreen VtermTerminal::Capture() {
  pty_->Pump(Millis(0));
  TerminalScreen screen;
  screen.rows = pty_->rows();
  screen.columns = pty_->columns();
  // Cells are stored row by row from 1-based positions: on 80 columns, row 2 column 1 lands at
  // index 80.
  for (int row = 1; row <= screen.rows; ++row) {
    for (int column = 1; column <= screen.columns; ++column) {
      const pty::CellInfo cell = pty_->Cell(row, column);
      screen.cells.push_back(TerminalCell{cell.ch ? pty::Utf8(cell.ch) : " ", ColourNumber(cell.fg),
                                          ColourNumber(cell.bg), cell.bold, cell.underline,
                                          cell.reverse});
    }
  }
  screen.cursor_visible = pty_->cursor_visible();
  screen.cursor_row = pty_->cursor_row();
  screen.cursor_column = pty_->cursor_column();
  return screen;
}

}  // namespace korvane::matrix
