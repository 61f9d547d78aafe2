#include "host/terminal/screen_writer.h"

#include <utility>

namespace korvane::platform::host {
namespace {

// setf/setb number the eight colours in the PC's order (blue as 1), setaf/setab in ANSI's.
int SetfColour(int ansi) {
  if (ansi < 0 || ansi > 7) return ansi;
  return (ansi & 2) | ((ansi & 1) << 2) | ((ansi & 4) >> 2);
}

// A cell no terminal content can look like, for a screen whose content is unknown.
constexpr int kUnknownColour = -3;

}  // namespace

ScreenWriter::ScreenWriter(TerminalStrings strings, std::array<std::string, 256> glyph_bytes,
                           std::array<bool, 256> line_drawing)
    : s_(std::move(strings)), glyph_bytes_(std::move(glyph_bytes)), line_drawing_(line_drawing) {
  sgr0_leaves_normal_set_ = s_.rmacs.empty() || s_.sgr0.find(s_.rmacs) != std::string::npos;
}

std::string ScreenWriter::Format(const std::string& cap, int a, int b) const {
  if (cap.empty() || !s_.format) return {};
  return s_.format(cap, a, b);
}

void ScreenWriter::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  Forget();
}

void ScreenWriter::Forget() {
  shown_valid_ = false;
  pen_ = Pen{};
  row_ = column_ = -1;
  cursor_mode_ = -1;
}

ScreenCell ScreenWriter::Drawn(uint8_t glyph) const {
  ScreenCell c;
  c.glyph = glyph;
  c.look.fg = pen_.fg;
  c.look.bg = pen_.bg;
  c.look.bold = pen_.bold;
  c.look.underline = pen_.underline;
  c.look.reverse = pen_.reverse;
  return c;
}

bool ScreenWriter::Blank(const ScreenCell& c) const {
  return glyph_bytes_[c.glyph] == " " && !line_drawing_[c.glyph] && !c.look.underline &&
         !c.foreground_shows;
}

// Two cells look the same when their glyphs and the colours that show are the same: a blank
// shows no foreground unless it is reversed.
bool ScreenWriter::LooksSame(const ScreenCell& shown, const ScreenCell& wanted) const {
  const CellLook& a = shown.look;
  const CellLook& b = wanted.look;
  if (Blank(shown) && Blank(wanted) && !a.reverse && !b.reverse) return a.bg == b.bg;
  return glyph_bytes_[shown.glyph] == glyph_bytes_[wanted.glyph] &&
         line_drawing_[shown.glyph] == line_drawing_[wanted.glyph] && a.fg == b.fg &&
         a.bg == b.bg && a.bold == b.bold && a.underline == b.underline &&
         a.reverse == b.reverse;
}

bool ScreenWriter::PenShows(const Pen& pen, const ScreenCell& c) const {
  if (!pen.known) return false;
  const CellLook& l = c.look;
  if (Blank(c) && !l.reverse) return !pen.underline && !pen.reverse && pen.bg == l.bg;
  const int set = line_drawing_[c.glyph] ? 1 : 0;
  return pen.line_drawing == set && pen.fg == l.fg && pen.bg == l.bg && pen.bold == l.bold &&
         pen.underline == l.underline && pen.reverse == l.reverse;
}

void ScreenWriter::SetPen(const ScreenCell& c, std::string& out) {
  const CellLook& l = c.look;
  // A plain blank keeps the pen's foreground and boldness: neither shows on it.
  const bool plain_blank = Blank(c) && !l.reverse;
  auto reset = [&] {
    Emit(s_.sgr0, out);
    const int set = sgr0_leaves_normal_set_ ? 0 : pen_.known ? pen_.line_drawing : -1;
    pen_ = Pen{};
    pen_.known = true;
    pen_.line_drawing = set;
  };
  if (!pen_.known) reset();
  const bool want_bold = plain_blank ? pen_.bold : l.bold;
  // Standout is reverse video where the description says so, and it has its own end.
  if (pen_.reverse && !l.reverse && !(pen_.bold && !want_bold) && !s_.rmso.empty() &&
      s_.smso == s_.rev) {
    Emit(s_.rmso, out);
    pen_.reverse = false;
  }
  if ((pen_.bold && !want_bold) || (pen_.reverse && !l.reverse)) reset();
  if (pen_.underline && !l.underline) {
    if (!s_.rmul.empty()) {
      Emit(s_.rmul, out);
      pen_.underline = false;
    } else {
      reset();
    }
  }
  const int want_fg = plain_blank ? pen_.fg : l.fg;
  if ((want_fg < 0 && pen_.fg >= 0) || (l.bg < 0 && pen_.bg >= 0)) {
    if (!s_.op.empty()) {
      Emit(s_.op, out);
      pen_.fg = pen_.bg = -1;
    } else {
      reset();
    }
  }
  if (!plain_blank && l.bold && !pen_.bold) Emit(s_.bold, out), pen_.bold = true;
  if (l.underline && !pen_.underline) Emit(s_.smul, out), pen_.underline = true;
  if (l.reverse && !pen_.reverse) Emit(s_.rev, out), pen_.reverse = true;
  const int fg = plain_blank ? pen_.fg : l.fg;
  if (fg >= 0 && fg != pen_.fg) {
    out += s_.setaf.empty() ? Format(s_.setf, SetfColour(fg)) : Format(s_.setaf, fg);
    pen_.fg = fg;
  }
  if (l.bg >= 0 && l.bg != pen_.bg) {
    out += s_.setab.empty() ? Format(s_.setb, SetfColour(l.bg)) : Format(s_.setab, l.bg);
    pen_.bg = l.bg;
  }
  const int set = line_drawing_[c.glyph] ? 1 : 0;
  if (pen_.line_drawing != set && !(plain_blank && pen_.line_drawing >= 0)) {
    Emit(set ? s_.smacs : s_.rmacs, out);
    pen_.line_drawing = set;
  }
}

// The bytes of the cells from..to-1 of a row, written again as they are, or -1 when the pen
// would change what one of them shows.
int ScreenWriter::RewriteCost(int row, int from, int to) const {
  if (!shown_valid_ || to >= columns_) return -1;
  int cost = 0;
  for (int column = from; column < to; ++column) {
    const ScreenCell& c = shown_[Index(row, column)];
    if (!PenShows(pen_, c)) return -1;
    cost += int(glyph_bytes_[c.glyph].size());
  }
  return cost;
}

void ScreenWriter::MoveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  std::string best = Format(s_.cup, row, column);
  int rewritten_from = -1;  // the best rewrites the cells from here to column
  auto consider = [&](std::string candidate, int rewrite_from = -1) {
    if (!best.empty() && candidate.size() >= best.size()) return;
    best = std::move(candidate);
    rewritten_from = rewrite_from;
  };
  // Along a row from a known column: by rewriting what is there or by moving.
  auto along = [&](const std::string& prefix, int from) {
    if (column == from) return consider(prefix);
    if (!s_.hpa.empty()) consider(prefix + Format(s_.hpa, column));
    if (column < from) {
      const int n = from - column;
      if (!s_.cub1.empty()) {
        std::string back = prefix;
        for (int i = 0; i < n && back.size() < best.size(); ++i) back += s_.cub1;
        consider(std::move(back));
      }
      if (!s_.cub.empty()) consider(prefix + Format(s_.cub, n));
      return;
    }
    const int n = column - from;
    if (n == 1 && !s_.cuf1.empty()) consider(prefix + s_.cuf1);
    if (!s_.cuf.empty()) consider(prefix + Format(s_.cuf, n));
    const int rewrite = RewriteCost(row, from, column);
    if (rewrite >= 0 && prefix.size() + std::size_t(rewrite) < best.size()) {
      std::string text = prefix;
      for (int c = from; c < column; ++c) text += glyph_bytes_[shown_[Index(row, c)].glyph];
      consider(std::move(text), from);
    }
  };
  if (row_ >= 0 && column_ >= 0) {
    // Up or down to the row, keeping the column, then along it.
    std::vector<std::string> vertical;
    if (row == row_) {
      vertical.push_back("");
    } else {
      const int n = row - row_;
      if (!s_.vpa.empty()) vertical.push_back(Format(s_.vpa, row));
      if (n == -1 && !s_.cuu1.empty()) vertical.push_back(s_.cuu1);
      if (n < 0 && !s_.cuu.empty()) vertical.push_back(Format(s_.cuu, -n));
      if (n > 0 && !s_.cud.empty()) vertical.push_back(Format(s_.cud, n));
    }
    for (const std::string& v : vertical) {
      along(v, column_);
      if (!s_.cr.empty()) along(v + s_.cr, 0);
    }
  }
  if (row_ >= 0 && row == row_ + 1 && !s_.cr.empty() && !s_.cud1.empty())
    along(s_.cr + s_.cud1, 0);
  out += best;
  // A rewritten blank now has the pen's foreground.
  for (int c = rewritten_from; c >= 0 && c < column; ++c) {
    ScreenCell& cell = shown_[Index(row, c)];
    const bool foreground_shows = cell.foreground_shows;
    cell = Drawn(cell.glyph);
    cell.foreground_shows = foreground_shows;
  }
  row_ = row;
  column_ = column;
}

void ScreenWriter::PaintCleared(const std::vector<ScreenCell>& target, std::string& out) {
  shown_.assign(target.size(), ScreenCell{});
  shown_valid_ = true;
  if (s_.clear.empty()) {
    for (ScreenCell& c : shown_) c.look.bg = kUnknownColour;
    return;
  }
  // Cleared in the default colours, which every terminal paints alike; a blank's
  // foreground may show later (under the text cursor).
  SetPen(ScreenCell{}, out);
  Emit(s_.clear, out);
  for (ScreenCell& c : shown_) c = Drawn(uint8_t(' '));
  row_ = column_ = 0;
}

// Whether the rest of the row, from column on, is plain blanks in the default background,
// and erasing it is shorter than writing what differs. Only the default background: GNU
// screen erases in it whatever the pen, other terminals in the pen's, so the two agree only
// there, and a TERM cannot tell them apart (screen may be given xterm-256color, and over ssh
// nothing else shows it is there).
bool ScreenWriter::ErasesRest(const std::vector<ScreenCell>& target, int row, int column) const {
  if (s_.el.empty()) return false;
  int differing = 0;
  for (int c = column; c < columns_; ++c) {
    const ScreenCell& cell = target[Index(row, c)];
    if (!Blank(cell) || cell.look.reverse || cell.look.bg != -1) return false;
    if (!LooksSame(shown_[Index(row, c)], cell)) ++differing;
  }
  return differing > int(s_.el.size());
}

void ScreenWriter::Update(const std::vector<ScreenCell>& target, std::string& out) {
  if (int(target.size()) != rows_ * columns_) return;
  if (!shown_valid_ || shown_.size() != target.size()) PaintCleared(target, out);
  // Without a deferred wrap, writing the last cell of the terminal would scroll it.
  const bool last_cell_scrolls = s_.am && !s_.xenl;
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const std::size_t i = Index(row, column);
      // Whether its foreground shows goes with the target: a rewrite by a later move must
      // leave it as it is.
      if (LooksSame(shown_[i], target[i]) ||
          (last_cell_scrolls && row == rows_ - 1 && column == columns_ - 1)) {
        shown_[i].foreground_shows = target[i].foreground_shows;
        continue;
      }
      if (ErasesRest(target, row, column)) {
        MoveTo(row, column, out);
        SetPen(target[i], out);
        Emit(s_.el, out);
        for (int c = column; c < columns_; ++c) {
          shown_[Index(row, c)] = Drawn(uint8_t(' '));
          shown_[Index(row, c)].foreground_shows = target[Index(row, c)].foreground_shows;
        }
        break;
      }
      MoveTo(row, column, out);
      SetPen(target[i], out);
      out += glyph_bytes_[target[i].glyph];
      shown_[i] = Drawn(target[i].glyph);
      shown_[i].foreground_shows = target[i].foreground_shows;
      if (++column_ >= columns_) row_ = column_ = -1;  // where a wrap leaves it differs
    }
  }
}

void ScreenWriter::PlaceCursor(int mode, int row, int column, std::string& out) {
  if (mode != 0) MoveTo(row, column, out);
  if (mode == cursor_mode_) return;
  if (mode == 0) Emit(s_.civis, out);
  else if (mode == 2 && !s_.cvvis.empty()) Emit(s_.cvvis, out);
  else Emit(s_.cnorm, out);
  cursor_mode_ = mode;
}

void ScreenWriter::ResetModes(std::string& out) {
  if (pen_.known && pen_.fg < 0 && pen_.bg < 0 && !pen_.bold && !pen_.underline &&
      !pen_.reverse && pen_.line_drawing == 0)
    return;
  Emit(s_.sgr0, out);
  if (!sgr0_leaves_normal_set_) Emit(s_.rmacs, out);
  pen_ = Pen{};
  pen_.known = true;
  pen_.line_drawing = 0;
}

}  // namespace korvane::platform::host
