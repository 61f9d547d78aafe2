/*
 * Shows a boxed list and moves a highlight bar through it until an item is picked or Esc is
 * pressed. The state is a pair: sel_, the 1-based item under the bar, and g_, the bar's row in the
 * box. Their difference fixes the page, whose top item is sel_ - g_ + 1, so the two must change
 * together. MenuMouse turns a click into the key it stands for, which lets Run treat mouse and
 * keyboard alike. Run hides the mouse pointer before it redraws and shows it again at the top of
 * its loop.
 */
#include "screen/bar_menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "screen/attr.h"
#include "screen/direct_write.h"
#include "screen/scroll.h"
#include "screen/window_stack.h"

namespace korvane::screen {
namespace {

constexpr int kMaxItems = 100;
const std::string kEnter = "\r";
const std::string kEsc = "\x1b";

// Nearest integer, halves to the even neighbour.
int Cint(double value) {
  // Examples: 2.4 gives 2, 2.6 gives 3, 2.5 gives 2 and 3.5 gives 4.
  const double below = std::floor(value);
  const double rest = value - below;
  const long whole = long(below);
  if (rest > 0.5) return int(whole + 1);
  if (rest < 0.5) return int(whole);
  return int(whole % 2 == 0 ? whole : whole + 1);
}

// The numeric value of a text: leading blanks, an optional sign, then digits.
int Val(const std::string& text) {
  // Reading stops at the first character that is no digit, so "12 x" gives 12 and a text without a
  // number gives 0.
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  int sign = 1;
  if (text[i] == '-' || text[i] == '+') sign = text[i++] == '-' ? -1 : 1;
  long value = 0;
  // The cap is applied at each digit, so a long run of digits cannot overflow value.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min(value * 10 + (text[i] - '0'), 100000L);
  return int(sign * value);
}

class Menu {
 public:
  Menu(ScreenContext& ctx, const BarMenuArgs& a, int& selection)
      : ctx_(ctx), a_(a), sel_(selection) {
    const std::vector<std::string> none;
    const std::vector<std::string>& items = a.items ? *a.items : none;
    // Element 0 holds the number of items as text; the items themselves start at element 1.
    n_ = std::clamp(items.empty() ? 0 : Val(items[0]), 0, kMaxItems);
    const int cells = std::max(a.width - 4, 0);
    blank_row_ = std::string(std::size_t(cells), ' ');
    // One element more than there are items, so that item numbers serve directly as indexes.
    rows_.assign(std::size_t(n_) + 1, blank_row_);
    hot_.assign(std::size_t(n_) + 1, std::string());
    for (int i = 1; i <= n_; ++i) {
      std::string row = " " + (std::size_t(i) < items.size() ? items[i] : std::string());
      row.resize(std::size_t(cells), ' ');  // cut to width - 5 after the blank, or padded
      rows_[i] = row;
    }
    // "No" in element 0 switches the hot keys off; the spec of item i is element i.
    hot_on_ = a.hot_keys && !a.hot_keys->empty() && (*a.hot_keys)[0] != "No";
    if (hot_on_)
      for (int i = 1; i <= n_ && std::size_t(i) < a.hot_keys->size(); ++i)
        hot_[i] = (*a.hot_keys)[i];
    // The rows between the two frame lines: a height of 10 leaves 8.
    e_ = a.height - 2;
    item_attr_ = MakeAttr(a.item_colour, a.background);
    hot_attr_ = MakeAttr(a.hot_colour, a.background);
    title_attr_ = MakeAttr(a.title_colour, a.background);
    bar_attr_ = MakeAttr(a.bar_colour, a.bar_background);
  }

  void Run(std::string& result, int& mouse_enabled);

 private:
  // Numbers outside the list give a blank row, so the bar can be drawn even when the list is
  // empty.
  const std::string& Row(int i) const { return i >= 1 && i <= n_ ? rows_[i] : blank_row_; }
  int RowY(int g) const { return a_.top + g; }
  int TextX() const { return a_.left + 2; }

  void WriteItem(int i, int g) {
    WriteText(ctx_, Row(i), RowY(g), TextX(), item_attr_, 0);
    const std::string& spec = hot_[std::size_t(i)];
    if (!hot_on_ || spec.empty()) return;
    // A spec is the letter to draw, a second key that is also accepted, and a digit for the
    // letter's offset. Rows begin with a blank, so offset 1 is the item's first character: "Aa1"
    // lights that cell with A and accepts A or a.
    const int digit =
        spec.size() >= 3 && std::isdigit(static_cast<unsigned char>(spec[2])) ? spec[2] - '0' : 0;
    WriteText(ctx_, spec.substr(0, 1), RowY(g), TextX() + digit, hot_attr_, 0);
  }

  void WriteBar() { WriteText(ctx_, Row(sel_), RowY(g_), TextX(), bar_attr_, 0); }

  // Every row of the page; on the first display with redraw 0 the items are already there.
  void ShowPage(bool items_on_screen = false) {
    // With item 7 on row 3 the page starts at item 5.
    const int first = sel_ - g_ + 1;
    for (int r = 1; r <= e_; ++r) {
      const int i = first + r - 1;
      if (i < 1 || i > n_) {
        WriteText(ctx_, blank_row_, RowY(r), TextX(), item_attr_, 0);
      } else if (!items_on_screen) {
        WriteItem(i, r);
      }
    }
    WriteBar();
  }

  void UpdateBar() {
    // After a scroll of a one-row window the old item has left the page.
    if (old_g_ >= 1 && old_g_ <= e_) WriteItem(old_sel_, old_g_);
    WriteBar();
  }

  void Home() {
    sel_ = 1, g_ = 1;
    ShowPage();
  }

  void End() {
    // The last page holds the remainder: 23 items in 10 rows put the bar on row 3 of a page
    // starting at 21. A remainder of 0, as with 20 items, means a full page and the bottom row.
    g_ = e_ > 0 ? n_ % e_ : 0;
    if (g_ == 0) g_ = e_;
    sel_ = n_;
    ShowPage();
  }

  // The first item whose spec accepts the key, or 0.
  int HotItem(char key) const {
    for (int i = 1; i <= n_; ++i) {
      const std::string& spec = hot_[std::size_t(i)];
      if ((spec.size() >= 1 && spec[0] == key) || (spec.size() >= 2 && spec[1] == key)) return i;
    }
    return 0;
  }

  void PickHotItem(int i) {
    const int first = sel_ - g_ + 1;
    const int g = i - first + 1;
    if (g >= 1 && g <= e_) {
      sel_ = i, g_ = g;
      UpdateBar();
      return;
    }
    // Not on the page shown: bring it in at the nearer edge, so the bar stays in the box.
    sel_ = i;
    // An item above the page becomes its top row and one below it the bottom row: with 10 rows,
    // item 20 lands on row 10 of a page starting at 11.
    g_ = i < first ? 1 : e_;
    ShowPage();
  }

  void Down() {
    // The bar moves within the page, or stays on the bottom row while the list scrolls under it.
    // It wraps to the top only if the whole list fits; otherwise it stops at the last item.
    if (sel_ < n_ && g_ < e_) {
      ++sel_, ++g_;
    } else if (sel_ < n_ && g_ == e_) {
      ++sel_;
      ScrollUp(ctx_, a_.left + 2, a_.top + 1, a_.left + a_.width - 3, a_.top + a_.height - 2, 1);
      --old_g_;  // the old item moved up a row
    } else if (sel_ == n_ && e_ >= n_) {
      sel_ = 1, g_ = 1;
    }
    UpdateBar();
  }

  void Up() {
    if (sel_ > 1 && g_ > 1) {
      --sel_, --g_;
    } else if (sel_ > 1 && g_ == 1) {
      --sel_;
      ScrollDown(ctx_, a_.left + 2, a_.top + 1, a_.left + a_.width - 3, a_.top + a_.height - 2, 1);
      ++old_g_;  // the old item moved down a row
    } else if (sel_ == 1 && e_ >= n_) {
      sel_ = n_, g_ = n_;
    }
    UpdateBar();
  }

  void PageDown() {
    if (sel_ >= n_) return;
    // g_ stays as it is, so the page moves by its full height: item 4 on row 4 of 10 becomes item
    // 14 on row 4, with item 11 on top.
    sel_ += e_;
    if (sel_ > n_)
      End();
    else
      ShowPage();
  }

  void PageUp() {
    sel_ -= e_;
    // The second test catches a page that would begin before item 1: item 12 on row 5 less 10
    // gives item 2, and 2 - 5 + 1 = -2.
    if (sel_ < 1 || sel_ - g_ + 1 < 1)
      Home();
    else
      ShowPage();
  }

  void ShowMouse(int mouse_enabled) {
    if (mouse_enabled) ctx_.pc.mouse.Show();
  }
  void HideMouse(int mouse_enabled) {
    if (mouse_enabled) ctx_.pc.mouse.Hide();
  }

  ScreenContext& ctx_;
  const BarMenuArgs& a_;
  // Refers to the caller's variable, so the caller sees where the bar stood even when the menu
  // ends with Esc.
  int& sel_;
  int n_ = 0;
  int e_ = 0;
  int g_ = 1;
  // The bar's item and row before the current key. UpdateBar repaints that row in the normal
  // colours, so a scroll has to shift old_g_ as well.
  int old_sel_ = 1;
  int old_g_ = 1;
  bool hot_on_ = false;
  std::string blank_row_;
  std::vector<std::string> rows_;
  std::vector<std::string> hot_;
  uint8_t item_attr_ = 0, hot_attr_ = 0, title_attr_ = 0, bar_attr_ = 0;
};

void Menu::Run(std::string& result, int& mouse_enabled) {
  // Both edges take in the shadow, which reaches one row below the frame and two columns to its
  // right.
  const int window_bottom = a_.top + a_.height;
  const int window_right = a_.left + a_.width + 1;
  ctx_.pc.bios.SetCursorVisible(false);
  if (a_.mode != BarMenuArgs::kNoWindow && a_.mode != BarMenuArgs::kDrawOnly)
    OpenWindow(ctx_, a_.top, a_.left, window_bottom, window_right, 0);

  // The first page always starts at item 1, so a selection further down than the box has rows
  // falls back to the first item.
  if (sel_ > e_) sel_ = 1;
  if (sel_ < 1) sel_ = 1;  // no item 0 to put the bar on
  g_ = sel_;

  if (a_.redraw != 0) {
    MenuFrame(ctx_, a_.height, a_.width, a_.top, a_.left, a_.background, a_.frame_colour);
    // Centres the title: left 10, width 20 and 6 characters give 20 - 3 = 17.
    const int column = Cint((2.0 * a_.left + a_.width) / 2 - double(a_.title.size()) / 2);
    WriteText(ctx_, a_.title, a_.top, column, title_attr_, 0);
  }
  ShowPage(a_.redraw == 0);
  ShowMouse(mouse_enabled);

  for (;;) {
    ShowMouse(mouse_enabled);
    old_sel_ = sel_, old_g_ = g_;
    if (a_.mode == BarMenuArgs::kDrawOnly) return;

    std::string key = ctx_.pc.InKey();
    if (mouse_enabled) {
      int clicked = 0;
      MenuMouse(ctx_, clicked, g_, key, a_.left, a_.top, a_.width, a_.height);
      if (clicked) {
        // MenuMouse has already moved g_ to the clicked row; the item follows by the same
        // distance. From item 7 on row 3, a click on row 5 gives item 9.
        sel_ += g_ - old_g_;
        if (sel_ > n_) {  // a blank row below the last item
          sel_ = old_sel_, g_ = old_g_;
          key.clear();
        }
      }
    }

    if (key == kEnter) {
      HideMouse(mouse_enabled);
      UpdateBar();
      break;
    }
    if (key == "q") ctx_.pc.EndProgram(0);
    if (key.empty()) continue;
    HideMouse(mouse_enabled);
    if (key == "@" && ctx_.shell_to_dos) ctx_.shell_to_dos();
    if (key == kEsc) {
      result = "Exit";
      break;
    }
    if (hot_on_ && key.size() == 1) {
      if (const int i = HotItem(key[0])) {
        PickHotItem(i);
        break;
      }
    }
    if (key.size() < 2) continue;
    // Only the second character is looked at, so the " G" made up by MenuMouse acts like the Home
    // key itself.
    switch (key[1]) {
      case ';':  // F1
        mouse_enabled = mouse_enabled == 0 ? 1 : 0;
        if (ctx_.show_toggles) ctx_.show_toggles(mouse_enabled, ctx_.sound_on);
        UpdateBar();
        break;
      case '<':  // F2
        if (ctx_.show_toggles) ctx_.show_toggles(13, 1 - ctx_.sound_on);
        UpdateBar();
        break;
      case 'P':  // Down
      case 'M':  // Right
        Down();
        break;
      case 'H':  // Up
      case 'K':  // Left
        Up();
        break;
      case 'Q':
        PageDown();
        break;
      case 'I':
        PageUp();
        break;
      case 'G':
        Home();
        break;
      case 'O':
        End();
        break;
      default:
        break;
    }
  }

  if (a_.mode < BarMenuArgs::kSaveForCaller)
    CloseWindow(ctx_, a_.top, a_.left, window_bottom, window_right, 0);
  ShowMouse(mouse_enabled);
}

}  // namespace

void BarMenu(ScreenContext& ctx, const BarMenuArgs& args, int& selection, std::string& result,
             int& mouse_enabled) {
  Menu(ctx, args, selection).Run(result, mouse_enabled);
}

void MenuFrame(ScreenContext& ctx, int height, int width, int top, int left, int background,
               int frame_colour) {
  const uint8_t attr = MakeAttr(frame_colour, background);
  // Each side takes a blank and a frame character, which leaves width - 4 cells for the items.
  const std::size_t inner = std::size_t(std::max(width - 4, 0));
  const std::string line = std::string(inner, '\xC4');
  WriteText(ctx, " \xD6" + line + "\xB7 ", top, left, attr, 0);
  const std::string middle = " \xBA" + std::string(inner, '\xFF') + "\xBA ";
  for (int r = top + 1; r <= top + height - 2; ++r) {
    WriteText(ctx, middle, r, left, attr, 0);
    WriteText(ctx, "  ", r, left + width, kBlackOnBlack, 0);
  }
  WriteText(ctx, " \xD3" + line + "\xBD ", top + height - 1, left, attr, 0);
  WriteText(ctx, "  ", top + height - 1, left + width, kBlackOnBlack, 0);
  // Shifted two columns right, so the shadow row ends under the shadow column at left + width + 1.
  WriteText(ctx, std::string(std::size_t(std::max(width, 0)), '\xDB'), top + height, left + 2,
            kBlackOnBlack, 0);
}

void MenuMouse(ScreenContext& ctx, int& clicked, int& bar_row, std::string& key, int left, int top,
               int width, int height) {
  clicked = 0;
  int l = 0, r = 0;
  ctx.pc.MouseButtons(l, r);
  if (!l && !r) return;
  // The click is taken where the button is let go.
  for (;;) {
    ctx.pc.MouseButtons(l, r);
    if (!l && !r) break;
  }
  int x = 0, y = 0;
  ctx.pc.mouse.Position(x, y);
  // Mouse positions count 8 units to a character cell from 0, screen columns count from 1: x = 80
  // is column 11.
  const int column = Cint(x / 8.0 + 1);
  const int row = Cint(y / 8.0 + 1);

  // The toggle labels stand for F1 and F2.
  if (row == 14 && column < 17) key = " ;";
  if (row == 16 && column < 17) key = " <";

  // Runs after the label tests, so where the box covers a label, a click on an item row counts for
  // the item.
  for (int i = top + 1; i <= top + height - 2; ++i) {
    if (row != i) continue;
    if (column >= left + 2 && column <= left + width - 3) {
      bar_row = i - top;
      clicked = 1;
      key = kEnter;
      return;
    }
    // clicked stays 0 here, so Run leaves the selection to the key. With top 5 and height 12, rows
    // 6, 8 and 10 give Home, Page Up and Up, and rows 11, 13 and 15 give Down, Page Down and End.
    if (column == left + width - 1) {  // the scroll column; the last match wins
      if (row == top + 1) key = " G";
      if (row == top + 3) key = " I";
      if (row == top + 5) key = " H";
      if (row == top + height - 6) key = " P";
      if (row == top + height - 4) key = " Q";
      if (row == top + height - 2) key = " O";
      return;
    }
  }
}

}  // namespace korvane::screen
