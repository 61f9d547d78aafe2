// The bytes that take the terminal from what it shows to the next screen: only the cells that
// look different, reached by the cheapest cursor move, with only the colours and modes that
// change. Every sequence comes from the terminal's description, so any terminal type works;
// the writer itself touches no terminal, which lets a test feed its bytes to an emulator.
//
// It uses only what the terminals people play in keep of their descriptions, each checked
// with the real binary in xterm's libvterm model, tmux 3.3 (TERM xterm-256color,
// tmux-256color, screen-256color) and GNU screen 4.9 (xterm-256color, screen,
// screen-256color): cup, hpa, vpa, cuf/cuf1, cub/cub1, cuu/cuu1, cud, cr, cud1 for moves;
// clear and el in the default colours only; sgr0, bold, smul/rmul, rev, smso/rmso,
// setaf/setab (setf/setb), op; smacs/rmacs outside UTF-8; civis, cnorm, cvvis.
// Never rep: tmux before 3.5 repeats only ASCII, GNU screen has no REP at all, and emulators
// calling themselves xterm-256color ignore it; a run of cells it would shorten is mostly
// blanks, which a move over cells already right covers. Never bce: GNU screen erases in the
// default background (unless `defbce on`) under any TERM it is given, xterm-256color
// included, and tmux's own reading of a pane drops erased colours, so a coloured blank is
// written as a blank. Nothing relies on where a write into the last column leaves the
// cursor: the next move is absolute.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/terminal/palette.h"

namespace korvane::platform::host {

// The description's strings the writer uses; an empty string is a capability it lacks.
// The parametrised ones are expanded through format (tparm in the terminal, a stand-in in a
// test).
struct TerminalStrings {
  std::string cup, hpa, vpa, cuf, cuf1, cub, cub1, cuu, cuu1, cud, cr, cud1, clear, el;
  std::string sgr0, bold, smul, rmul, rev, smso, rmso, smacs, rmacs, setaf, setab, setf, setb, op;
  std::string civis, cnorm, cvvis;
  bool am = false;    // writing the last column wraps
  bool xenl = false;  // ... only once the next character comes
  std::function<std::string(const std::string&, int, int)> format;
};

// A cell as the writer draws it: its glyph (an index into the writer's glyph table) and look.
// A blank's foreground shows nowhere, so the writer leaves whatever it has, except where a
// terminal may show it: some draw the text cursor in the colours of the cell it stands on.
struct ScreenCell {
  uint8_t glyph = ' ';
  CellLook look;
  bool foreground_shows = false;
};

class ScreenWriter {
 public:
  // glyph_bytes: what to write for each glyph; line_drawing: which go in the alternate set.
  ScreenWriter(TerminalStrings strings, std::array<std::string, 256> glyph_bytes,
               std::array<bool, 256> line_drawing);

  // The terminal's size; what it shows becomes unknown.
  void Resize(int rows, int columns);
  // What the terminal shows and its modes are unknown (another program had it): the next
  // update paints everything.
  void Forget();

  // Appends the bytes that make the terminal show target (rows x columns, row by row).
  void Update(const std::vector<ScreenCell>& target, std::string& out);
  // Cursor mode 0 hidden, 1 normal, 2 very visible; row and column 0-based.
  void PlaceCursor(int mode, int row, int column, std::string& out);
  // Appends what leaves the modes as the terminal's defaults (no colours, normal set).
  void ResetModes(std::string& out);

  int rows() const { return rows_; }
  int columns() const { return columns_; }

 private:
  struct Pen {
    bool known = false;
    int fg = -1, bg = -1;
    bool bold = false, underline = false, reverse = false;
    int line_drawing = -1;  // -1 unknown, 0 off, 1 on
  };

  // A cell as the terminal now has it when the pen writes glyph.
  ScreenCell Drawn(uint8_t glyph) const;
  bool Blank(const ScreenCell& c) const;
  std::size_t Index(int row, int column) const {
    return std::size_t(row) * std::size_t(columns_) + std::size_t(column);
  }
  bool LooksSame(const ScreenCell& shown, const ScreenCell& wanted) const;
  bool PenShows(const Pen& pen, const ScreenCell& c) const;
  void SetPen(const ScreenCell& c, std::string& out);
  void MoveTo(int row, int column, std::string& out);
  int RewriteCost(int row, int from, int to) const;
  bool ErasesRest(const std::vector<ScreenCell>& target, int row, int column) const;
  void PaintCleared(const std::vector<ScreenCell>& target, std::string& out);
  std::string Format(const std::string& cap, int a, int b = 0) const;
  void Emit(const std::string& cap, std::string& out) const { out += cap; }

  TerminalStrings s_;
  std::array<std::string, 256> glyph_bytes_;
  std::array<bool, 256> line_drawing_;
  bool sgr0_leaves_normal_set_ = false;
  int rows_ = 0, columns_ = 0;
  std::vector<ScreenCell> shown_;
  bool shown_valid_ = false;
  Pen pen_;
  int row_ = -1, column_ = -1;  // the terminal's cursor; -1 unknown
  int cursor_mode_ = -1;
};

}  // namespace korvane::platform::host
