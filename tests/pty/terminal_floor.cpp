/*
 * Searches for the cheapest byte string, among the writes, moves and erases it models, that turns
 * one screen into another on a terminal described by TerminalCodes. Cells are numbered row by row,
 * and a state is the last cell written together with the pen left behind. FloorSearch::Run expands
 * states in cell order and a step leads to a later cell, so a state's cost is settled before it is
 * expanded. Steps record choices rather than whole strings; Bytes follows the cheapest end back to
 * the start and spells them out. NeedOf decides which differences between cells count, for the
 * search and for LooksSame alike.
 */
#include "pty/terminal_floor.h"

#include <algorithm>
#include <climits>
#include <map>
#include <stdexcept>
#include <utility>

namespace korvane::pty {

namespace {

// The bits are those of the index into attributes_only, so a mask can be used there as it is.
constexpr int kBold = 1, kUnderline = 2, kReverse = 4, kBlink = 8;
constexpr int kAllAttributes = kBold | kUnderline | kReverse | kBlink;

int PaletteIndex(const Colour& c) {
  switch (c.kind) {
    case Colour::Kind::kDefault:
      return -1;
    case Colour::Kind::kIndexed:
      return c.index;
    case Colour::Kind::kRgb:
      break;
  }
  throw std::invalid_argument("a direct colour has no terminfo sequence");
}

bool Blank(char32_t ch) { return ch == U' ' || ch == 0; }

// The colours and attributes glyphs are written with; -1 is the terminal's default colour.
struct Pen {
  int fg = -1, bg = -1;
  int attributes = 0;
  bool operator==(const Pen&) const = default;
  auto operator<=>(const Pen&) const = default;
};

Pen PenOf(const CellInfo& c) {
  Pen pen{PaletteIndex(c.fg), PaletteIndex(c.bg), 0};
  if (c.bold) pen.attributes |= kBold;
  if (c.underline) pen.attributes |= kUnderline;
  if (c.reverse) pen.attributes |= kReverse;
  if (c.blink) pen.attributes |= kBlink;
  return pen;
}

// What writing a cell asks of the pen: a blank leaves the foreground and the attributes
// that do not show on it to whatever the pen has.
struct Need {
  char32_t ch = U' ';
  Pen pen;
  bool any_fg = false;
  int attributes_shown = kAllAttributes;
  bool operator==(const Need&) const = default;
  auto operator<=>(const Need&) const = default;
};

// Reduces a cell to what can be seen, so that plain equality tells whether two cells look alike. A
// bold blank in colour 7 on background 1 becomes foreground -1, background 1, no attributes, just
// like a blank in colour 3 on background 1. With underline or reverse on a blank the foreground
// counts again.
Need NeedOf(const CellInfo& c) {
  Need need;
  need.ch = Blank(c.ch) ? U' ' : c.ch;
  need.pen = PenOf(c);
  if (need.ch == U' ') {
    need.attributes_shown = kUnderline | kReverse;
    need.any_fg = (need.pen.attributes & (kUnderline | kReverse)) == 0;
  }
  if (need.any_fg) need.pen.fg = -1;
  need.pen.attributes &= need.attributes_shown;
  return need;
}

bool Satisfies(const Pen& pen, const Need& need) {
  return (need.any_fg || pen.fg == need.pen.fg) && pen.bg == need.pen.bg &&
         (pen.attributes & need.attributes_shown) == need.pen.attributes;
}

// A blank erased with the pen's background: no attributes may show on it.
Need ErasedBlank(int bg) {
  Need need;
  need.pen.bg = bg;
  need.any_fg = true;
  // Bold and blink count here, unlike for a written blank, so a bold pen has to be changed before
  // an erase.
  need.attributes_shown = kAllAttributes;
  return need;
}

struct Position {
  int row = 1, column = 1;
  bool pending_wrap = false;  // the last column was written: the next glyph wraps
};

std::string Times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string& Required(const std::vector<std::string>& table, int index) {
  // An empty sequence must not pass, or the search would take it for a colour change that costs
  // nothing.
  if (index < 0 || index >= static_cast<int>(table.size()) || table[index].empty())
    throw std::invalid_argument("the terminal has no sequence for colour " +
                                std::to_string(index));
  return table[index];
}

// The cheapest ways from one pen to one that writes a cell: changing what differs, or
// starting from no attributes when one must go off.
std::vector<std::pair<Pen, std::string>> PenChanges(const Pen& from, const Need& need,
                                                    const TerminalCodes& codes) {
  if (Satisfies(from, need)) return {{from, ""}};
  // Up to two results, with different pens: the dearer change may leave a pen that saves bytes
  // later, so the search weighs both. Empty when neither route has its sequences.
  std::vector<std::pair<Pen, std::string>> out;
  // Attributes that do not show on the cell stay on: a bold pen (1) changing its background for a
  // plain blank (shown 6, needed 0) gets wanted = 1, and no byte goes on bold.
  const int wanted = (from.attributes & ~need.attributes_shown) | need.pen.attributes;
  const std::string* const on[] = {&codes.bold, &codes.underline, &codes.reverse, &codes.blink};
  auto colours = [&](Pen pen, std::string bytes) {
    const int fg = need.any_fg ? pen.fg : need.pen.fg;
    const int bg = need.pen.bg;
    // op drops both colours, so one still wanted is sent again: from 7 on 4 to 7 on the default is
    // op, then setaf 7. Without op this route is given up.
    if ((fg < 0 && pen.fg >= 0) || (bg < 0 && pen.bg >= 0)) {
      if (codes.original_colours.empty()) return;
      bytes += codes.original_colours;
      pen.fg = pen.bg = -1;
    }
    if (fg >= 0 && pen.fg != fg) bytes += Required(codes.foreground, fg), pen.fg = fg;
    if (bg >= 0 && pen.bg != bg) bytes += Required(codes.background, bg), pen.bg = bg;
    out.emplace_back(pen, std::move(bytes));
  };
  // Attributes can be added one by one but go off only together, so this route needs a pen with
  // none too many.
  if ((from.attributes & ~wanted) == 0) {
    std::string bytes;
    bool possible = true;
    for (int bit = 0; bit < 4; ++bit)
      if ((wanted & ~from.attributes) & (1 << bit)) {
        possible = possible && !on[bit]->empty();
        bytes += *on[bit];
      }
    Pen pen = from;
    pen.attributes = wanted;
    if (possible) colours(pen, bytes);
  }
  // From a reset: sgr0 and each attribute, or sgr with exactly these.
  const int fresh = need.pen.attributes;
  std::string reset = codes.reset_attributes;
  bool possible = !reset.empty();
  for (int bit = 0; bit < 4; ++bit)
    if (fresh & (1 << bit)) {
      possible = possible && !on[bit]->empty();
      reset += *on[bit];
    }
  if (!codes.attributes_only.empty() && !codes.attributes_only[fresh].empty() &&
      (!possible || codes.attributes_only[fresh].size() < reset.size())) {
    reset = codes.attributes_only[fresh];
    possible = true;
  }
  if (possible) colours(Pen{-1, -1, fresh}, reset);
  return out;
}

// Keeps references to both screens and the codes, which must outlive it. One object serves one
// search, as Run does not reset best_final_.
class FloorSearch {
 public:
  FloorSearch(const ScreenImage& before, const ScreenImage& after, const TerminalCodes& codes)
      : before_(before), after_(after), codes_(codes), rows_(after.rows), columns_(after.columns),
        cells_(rows_ * columns_) {
    if (before.rows != rows_ || before.columns != columns_)
      throw std::invalid_argument("screens of different sizes");
    if (static_cast<int>(codes.move_to.size()) <= rows_ ||
        static_cast<int>(codes.move_to[1].size()) <= columns_)
      throw std::invalid_argument("terminal codes for a smaller screen");
    // Column numbers are longest in the last column, so the longest move_to there bounds how far
    // before a changed cell a jump may land.
    for (int r = 1; r <= rows_; ++r)
      max_jump_ = std::max(max_jump_, static_cast<int>(codes.move_to[r][columns_].size()));
    needs_.resize(cells_);
    glyphs_.resize(cells_);
    changed_.resize(cells_);
    for (int i = 0; i < cells_; ++i) {
      const CellInfo& cell = after.cells[i];
      needs_[i] = NeedOf(cell);
      glyphs_[i] = Utf8(needs_[i].ch);
      changed_[i] = !LooksSame(before.cells[i], cell);
    }
    next_changed_.assign(cells_ + 1, cells_);
    blank_until_.assign(cells_, -1);
    // Runs backwards because both tables build on entry i + 1. next_changed_[i] is the first
    // changed cell at or after i, or cells_ if there is none. blank_until_[i] is the last cell of
    // the erasable run from i, cut at the row's end and where the background changes, or -1. In an
    // 80-column first row blank from cell 70 on in one background, cells 70 to 79 hold 79.
    for (int i = cells_ - 1; i >= 0; --i) {
      next_changed_[i] = changed_[i] ? i : next_changed_[i + 1];
      const bool row_end = (i + 1) % columns_ == 0;
      const Need& n = needs_[i];
      const bool erasable = n.ch == U' ' && (n.pen.attributes & (kUnderline | kReverse)) == 0;
      if (erasable)
        blank_until_[i] = !row_end && blank_until_[i + 1] >= 0 &&
                                  needs_[i + 1].pen.bg == n.pen.bg
                              ? blank_until_[i + 1]
                              : i;
    }
    // One byte for each cursor place, with and without a pending wrap, and each target: 8,000,000
    // bytes for 25 x 80. 0xFF marks a length not worked out yet, which is why MotionLength caps
    // its values at 254.
    motion_lengths_.assign(static_cast<size_t>(cells_) * 2 * cells_, 0xFF);
  }

  std::string Run() {
    states_.assign(cells_ + 1, {});  // [k + 1]: the last cell written is k
    Pen start = PenOf(before_.pen);
    states_[0].push_back(State{start, 0, -2, 0, {}});
    for (int k = -1; k < cells_; ++k)
      for (size_t slot = 0; slot < states_[k + 1].size(); ++slot) Expand(k, slot);
    if (best_final_.cost == INT_MAX) throw std::logic_error("no way to the screen");
    return Bytes();
  }

 private:
  enum class Step { kWrite, kErase };
  // One step between states: an optional erase, then a glyph unless final is set. An erase is no
  // state of its own, because it leaves the cursor at the start of the run and not after a written
  // cell. The pen pointers refer to strings held in pen_changes_.
  struct Op {
    Step step = Step::kWrite;
    int target = 0;      // the cell written last (kWrite), or erased up to (kErase)
    bool to_eol = false; // kErase: el rather than ech
    int erase_start = -1, erase_end = -1;  // kErase: the cells erased
    bool erase_moved = false;              // kErase: a cursor move to erase_start first
    const std::string* pen_before_erase = nullptr;
    const std::string* pen_change = nullptr;
    bool moved = false;  // a cursor move before the glyph of `target`
    bool final = false;  // kErase: nothing written after
  };
  struct State {
    Pen pen;
    int cost = 0;
    int prev_k = -2;  // -2: the start
    size_t prev_slot = 0;
    Op op;
  };
  struct Final {
    int cost = INT_MAX;
    int k = -1;
    size_t slot = 0;
    Op erase;  // step kErase when the last step erases, else unused
    bool by_erase = false;
  };

  Position CellPosition(int i) const { return {i / columns_ + 1, i % columns_ + 1, false}; }
  // Where the cursor stands once cell k is written. With 80 columns, cell 85 leaves it at row 2,
  // column 7, and cell 79 at row 1, column 80 with a wrap pending.
  Position After(int k) const {
    if (k < 0) {
      // At the last column the terminal may be about to wrap: never write there unmoved.
      return {before_.cursor_row, before_.cursor_column,
              before_.cursor_column == columns_};
    }
    Position p = CellPosition(k);
    if (p.column == columns_) p.pending_wrap = true;
    else ++p.column;
    return p;
  }

  // Takes the shortest of move_to, home, and a vertical part followed by a horizontal one. From
  // row 5, column 10 to column 12 on an xterm, move_to takes 7 bytes, cuf1 twice takes 6 and cuf
  // by 2 takes 4, so the last wins. The result is empty when the cursor is already there with no
  // wrap pending.
  std::string Motion(const Position& from, int row, int column) const {
    std::string best = codes_.move_to[row][column];
    if (row == 1 && column == 1 && !codes_.home.empty() && codes_.home.size() < best.size())
      best = codes_.home;
    std::vector<std::string> vertical;
    const int dr = row - from.row;
    if (dr == 0) vertical.push_back("");
    if (dr > 0) {
      if (!codes_.down1.empty()) vertical.push_back(Times(codes_.down1, dr));
      if (!codes_.down[dr].empty()) vertical.push_back(codes_.down[dr]);
    }
    if (dr < 0) {
      if (!codes_.up1.empty()) vertical.push_back(Times(codes_.up1, -dr));
      if (!codes_.up[-dr].empty()) vertical.push_back(codes_.up[-dr]);
    }
    if (dr != 0 && !codes_.to_row[row].empty()) vertical.push_back(codes_.to_row[row]);
    for (const std::string& v : vertical) {
      // With a wrap pending and no vertical part sent, standing still is not enough, as the next
      // glyph would go to the next row; steps to the left are not counted from there either.
      const bool still_pending = from.pending_wrap && v.empty();
      std::vector<std::string> horizontal;
      const int dc = column - from.column;
      if (dc == 0 && !still_pending) horizontal.push_back("");
      if (!codes_.line_start.empty()) {
        if (column == 1) horizontal.push_back(codes_.line_start);
        else {
          if (!codes_.right[column - 1].empty())
            horizontal.push_back(codes_.line_start + codes_.right[column - 1]);
          if (!codes_.right1.empty())
            horizontal.push_back(codes_.line_start + Times(codes_.right1, column - 1));
        }
      }
      if (dc > 0) {
        if (!codes_.right[dc].empty()) horizontal.push_back(codes_.right[dc]);
        if (!codes_.right1.empty()) horizontal.push_back(Times(codes_.right1, dc));
      }
      if (dc < 0 && !still_pending) {
        if (!codes_.left[-dc].empty()) horizontal.push_back(codes_.left[-dc]);
        if (!codes_.left1.empty()) horizontal.push_back(Times(codes_.left1, -dc));
      }
      if (!codes_.to_column[column].empty()) horizontal.push_back(codes_.to_column[column]);
      for (const std::string& h : horizontal)
        if (v.size() + h.size() < best.size()) best = v + h;
    }
    return best;
  }

  int MotionLength(const Position& from, int target) {
    const size_t key = (static_cast<size_t>((from.row - 1) * columns_ + from.column - 1) * 2 +
                        (from.pending_wrap ? 1 : 0)) *
                           cells_ +
                       target;
    uint8_t& cached = motion_lengths_[key];
    if (cached == 0xFF) {
      const Position to = CellPosition(target);
      cached = static_cast<uint8_t>(
          std::min<size_t>(254, Motion(from, to.row, to.column).size()));
    }
    return cached;
  }

  const std::vector<std::pair<Pen, std::string>>& Changes(const Pen& from, const Need& need) {
    auto key = std::make_pair(from, need);
    auto it = pen_changes_.find(key);
    // Op keeps pointers into these vectors until Bytes has run. Inserting into a std::map leaves
    // its other entries where they are; a container that moves its entries would break those
    // pointers.
    if (it == pen_changes_.end()) it = pen_changes_.emplace(key, PenChanges(from, need, codes_)).first;
    return it->second;
  }

  // Keeps the cheapest state for each pen at cell k; on a tie the earlier one stays. Pens are kept
  // apart because a dearer one may save a change later on.
  void Relax(int k, const Pen& pen, int cost, int prev_k, size_t prev_slot, const Op& op) {
    auto& states = states_[k + 1];
    for (State& s : states) {
      if (s.pen != pen) continue;
      if (cost < s.cost) s = State{pen, cost, prev_k, prev_slot, op};
      return;
    }
    states.push_back(State{pen, cost, prev_k, prev_slot, op});
  }

  int FinalMotion(const Position& at) {
    if (!after_.cursor_visible) return 0;
    return static_cast<int>(Motion(at, after_.cursor_row, after_.cursor_column).size());
  }

  // Moves (when `moved`) from `at` and writes cell j, from the pen `pen`.
  void WriteTo(int j, const Position& at, bool moved, const Pen& pen, int cost, int k,
               size_t slot, Op op) {
    const int motion = moved ? MotionLength(at, j) : 0;
    const int glyph = static_cast<int>(glyphs_[j].size());
    for (const auto& [next, bytes] : Changes(pen, needs_[j])) {
      op.target = j;
      op.moved = moved;
      op.pen_change = &bytes;
      Relax(j, next, cost + motion + static_cast<int>(bytes.size()) + glyph, k, slot, op);
    }
  }

  void Expand(int k, size_t slot) {
    const State state = states_[k + 1][slot];
    const Position at = After(k);
    const int next = next_changed_[k + 1];
    if (next == cells_) {
      const int total = state.cost + FinalMotion(at);
      if (total < best_final_.cost) best_final_ = Final{total, k, slot, {}, false};
    }
    if (k + 1 >= cells_) return;
    // From a row's last column, writing on unmoved needs a terminal that wraps: with 80 columns,
    // cell 80 then lands at row 2, column 1. The start is left out because the cursor may be
    // anywhere.
    if (k >= 0 && (!at.pending_wrap || codes_.auto_margins))
      WriteTo(k + 1, at, false, state.pen, state.cost, k, slot, Op{});
    // A move lands on the next changed cell, or a few cells before it when that move is
    // cheaper than the glyphs between: never further back than the dearest jump.
    if (next < cells_)
      for (int j = std::max(k < 0 ? 0 : k + 2, next - max_jump_); j <= next; ++j)
        WriteTo(j, at, true, state.pen, state.cost, k, slot, Op{});
    // A blank run of the default background erased, the cursor staying where it starts:
    // there, or at the next changed cell. Only that background, which terminals with and
    // without background erase alike paint.
    if (k >= 0 && !at.pending_wrap) Erase(k, slot, state, at, k + 1, false);
    if (next < cells_ && (k < 0 || next != k + 1 || at.pending_wrap))
      Erase(k, slot, state, at, next, true);
  }

  void Erase(int k, size_t slot, const State& state, const Position& at, int start, bool moved) {
    const int run_end = blank_until_[start];
    if (run_end < 0 || needs_[start].pen.bg != -1) return;
    const int motion = moved ? MotionLength(at, start) : 0;
    const Position cursor = CellPosition(start);
    // The whole run, or just far enough to cover its last changed cell.
    int last_changed = -1;
    for (int i = start; i <= run_end; ++i)
      if (changed_[i]) last_changed = i;
    // Going to the run's end may allow el, while stopping earlier may need fewer digits: a run of
    // 12 whose last change is its 9th cell takes 5 bytes as ech 12 and 4 as ech 9 on an xterm. The
    // second end is skipped when it equals the first or nothing in the run changed.
    const int ends[2] = {run_end, last_changed};
    for (int e = 0; e < 2; ++e) {
      const int m = ends[e];
      if (m < start || (e == 1 && m == run_end)) continue;
      const int count = m - start + 1;
      const bool row_end = (m + 1) % columns_ == 0;
      int erase = codes_.erase_run[count].empty()
                      ? INT_MAX / 2
                      : static_cast<int>(codes_.erase_run[count].size());
      bool to_eol = false;
      if (row_end && !codes_.clear_to_eol.empty() &&
          static_cast<int>(codes_.clear_to_eol.size()) < erase)
        erase = static_cast<int>(codes_.clear_to_eol.size()), to_eol = true;
      if (erase >= INT_MAX / 2) continue;
      for (const auto& [pen, bytes] : Changes(state.pen, ErasedBlank(needs_[start].pen.bg))) {
        const int cost = state.cost + motion + static_cast<int>(bytes.size()) + erase;
        Op op;
        op.step = Step::kErase;
        op.erase_start = start;
        op.erase_moved = moved;
        op.erase_end = m;
        op.to_eol = to_eol;
        op.pen_before_erase = &bytes;
        // The cursor is still at the start of the run, so the next glyph needs a move past the
        // erased cells. With nothing left to change, the erase is the last step and goes straight
        // to best_final_.
        const int after_run = next_changed_[m + 1];
        if (after_run == cells_) {
          const int total = cost + FinalMotion(cursor);
          if (total < best_final_.cost) {
            op.final = true;
            best_final_ = Final{total, k, slot, op, true};
          }
          continue;
        }
        for (int j = std::max(m + 1, after_run - max_jump_); j <= after_run; ++j)
          WriteTo(j, cursor, true, pen, cost, k, slot, op);
      }
    }
  }

  // Spells out a step in the order its cost was added up: move, pen, erase, then move, pen, glyph.
  // A change here has to be made in WriteTo and Erase too, or the bytes no longer match the cost.
  std::string OpBytes(int k, const Op& op) const {
    Position at = After(k);
    std::string out;
    if (op.step == Step::kErase) {
      const Position start = CellPosition(op.erase_start);
      if (op.erase_moved) out += Motion(at, start.row, start.column);
      out += *op.pen_before_erase;
      out += op.to_eol ? codes_.clear_to_eol
                       : codes_.erase_run[op.erase_end - op.erase_start + 1];
      at = start;
      if (op.final) return out;
    }
    if (op.moved) {
      const Position to = CellPosition(op.target);
      out += Motion(at, to.row, to.column);
    }
    out += *op.pen_change;
    out += glyphs_[op.target];
    return out;
  }

  // Walks from the cheapest end back to the start, so the parts are collected last first and
  // joined in reverse. A prev_k of -2 marks the start, which wrote nothing.
  std::string Bytes() const {
    std::vector<std::string> parts;
    int k = best_final_.k;
    size_t slot = best_final_.slot;
    const Position end = best_final_.by_erase ? CellPosition(best_final_.erase.erase_start)
                                              : After(k);
    if (best_final_.by_erase) parts.push_back(OpBytes(k, best_final_.erase));
    std::string tail;
    if (after_.cursor_visible) tail = Motion(end, after_.cursor_row, after_.cursor_column);
    for (;;) {
      const State& s = states_[k + 1][slot];
      if (s.prev_k == -2) break;
      parts.push_back(OpBytes(s.prev_k, s.op));
      k = s.prev_k;
      slot = s.prev_slot;
    }
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += *it;
    return out + tail;
  }

  const ScreenImage& before_;
  const ScreenImage& after_;
  const TerminalCodes& codes_;
  const int rows_, columns_, cells_;
  int max_jump_ = 0;
  std::vector<Need> needs_;
  std::vector<std::string> glyphs_;
  std::vector<bool> changed_;
  std::vector<int> next_changed_, blank_until_;
  std::vector<uint8_t> motion_lengths_;
  std::map<std::pair<Pen, Need>, std::vector<std::pair<Pen, std::string>>> pen_changes_;
  std::vector<std::vector<State>> states_;
  Final best_final_;
};

}  // namespace

ScreenImage BlankScreen(int rows, int columns) {
  ScreenImage screen;
  screen.rows = rows;
  screen.columns = columns;
  screen.cells.assign(static_cast<size_t>(rows * columns), CellInfo{});
  return screen;
}

ScreenImage Snapshot(const PtyTerminal& term) {
  ScreenImage screen;
  screen.rows = term.rows();
  screen.columns = term.columns();
  // Cells go in row by row, the order CellPosition counts in: with 80 columns, index 85 is row 2,
  // column 6.
  screen.cells.reserve(static_cast<size_t>(screen.rows * screen.columns));
  for (int r = 1; r <= screen.rows; ++r)
    for (int c = 1; c <= screen.columns; ++c) screen.cells.push_back(term.Cell(r, c));
  screen.cursor_row = term.cursor_row();
  screen.cursor_column = term.cursor_column();
  screen.cursor_visible = term.cursor_visible();
  screen.alt_screen = term.alt_screen();
  screen.pen = term.pen();
  return screen;
}

bool LooksSame(const CellInfo& a, const CellInfo& b) { return NeedOf(a) == NeedOf(b); }

// Lists the cells that look different as row and column, such as 3,5 3,6. An empty result speaks
// for the cells alone: cursor and pen are not compared.
std::string ScreenDifference(const ScreenImage& a, const ScreenImage& b) {
  if (a.rows != b.rows || a.columns != b.columns) return "different sizes";
  std::string out;
  for (int r = 1; r <= a.rows; ++r)
    for (int c = 1; c <= a.columns; ++c)
      if (!LooksSame(a.At(r, c), b.At(r, c)))
        out += (out.empty() ? "" : " ") + std::to_string(r) + "," + std::to_string(c);
  return out;
}

// The cursor is hidden before the search's bytes and shown after them, so it appears at its final
// place. Neither sequence depends on the path taken, so the search leaves them out.
std::string FewestBytes(const ScreenImage& before, const ScreenImage& after,
                        const TerminalCodes& codes) {
  std::string out;
  if (before.cursor_visible && !after.cursor_visible) out += codes.hide_cursor;
  out += FloorSearch(before, after, codes).Run();
  if (!before.cursor_visible && after.cursor_visible) out += codes.show_cursor;
  return out;
}

// The search starts from BlankScreen, whose cursor and pen must agree with what sgr0 and clear
// leave: the cursor at home, with no colours or attributes set.
std::string FewestBytesFromClear(const ScreenImage& after, const TerminalCodes& codes) {
  // Cleared in the default colours, the one background every terminal erases alike.
  return codes.reset_attributes + codes.clear_all +
         FewestBytes(BlankScreen(after.rows, after.columns), after, codes);
}

}  // namespace korvane::pty
