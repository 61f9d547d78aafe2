/*
 * Runs screen::BarMenu on an emulated PC and checks the selection, result and mouse flag it hands
 * back, along with the cells it leaves on the screen. A test builds its item lists and arguments,
 * queues keys, mouse events or actions, and only then calls the menu, which consumes the queue
 * while it runs. The queue therefore has to end in something that finishes the menu, such as
 * Enter, Esc, a hot key or a click on an item, unless the mode returns without reading input.
 * Expected attributes follow from the colours in MainMenu and GameMenu, so a change there moves
 * the constants and literals in the tests as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pc/keyboard.h"
#include "screen/bar_menu.h"
#include "screen/direct_write.h"
#include "screen/paint.h"
#include "screen/window_stack.h"
#include "support/keys.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

using platform::ExtendedKey;
using testing::kEsc;
namespace scan = platform::scan;

const std::string kEnter = "\r";
// Extended keys are two-byte strings, unlike Enter or a letter; LongListScrollsAndPages tells them
// apart by that length.
const std::string kDown = ExtendedKey(scan::kDown), kUp = ExtendedKey(scan::kUp);
const std::string kRight = ExtendedKey(scan::kRight), kLeft = ExtendedKey(scan::kLeft);
const std::string kPgDn = ExtendedKey(scan::kPgDn), kPgUp = ExtendedKey(scan::kPgUp);
const std::string kHome = ExtendedKey(scan::kHome), kEnd = ExtendedKey(scan::kEnd);
const std::string kF1 = ExtendedKey(scan::kF1), kF2 = ExtendedKey(scan::kF2);
const std::string kF3 = ExtendedKey(scan::kF3);

// Element 0 of items is the item count as text, so items[i] is item i counted from 1, and
// hot_keys[i] runs parallel to it. An entry such as "Kk1" names both letter cases the item answers
// to. A first hot_keys entry of "No" turns hot keys off, while an empty one leaves them on.
struct Lists {
  std::vector<std::string> items, hot_keys;
};

// Calculation answers to its second letter because C already belongs to Castle. The six items
// exactly fill MainMenu's six rows, so the bar's row equals the item number and Up and Down wrap
// round.
Lists MainLists() {
  return {{"6", "Klondike", "Castle", "Calculation", "Nestor", "Storehouse", "Exit to DOS"},
          {"", "Kk1", "Cc1", "aA2", "Nn1", "Ss1", "Ee1"}};
}

// Four items fill the four rows of GameMenu; in MainMenu's window they leave rows 5 and 6 blank,
// which the mouse tests use.
Lists GameLists() {
  return {{"4", "Play Game", "Instructions", "High Scores", "Exit to Main Menu"},
          {"", "Pp1", "Ii1", "Hh1", "Ee1"}};
}

// Ten items named after their hot letters A..J, for the lists longer than the window.
Lists LongLists() {
  // Entry 0 of both vectors is put in first, so that the loop's push_back calls land on index 1
  // and up.
  Lists l{{"10"}, {""}};
  for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel",
                           "India", "Juliet"}) {
    l.items.push_back(name);
    // Adding 32 turns an ASCII capital into its small letter: 'A' is 65 and 'a' is 97, which gives
    // "Aa1". The cast is needed because the sum is an int and braces reject the narrowing.
    l.hot_keys.push_back(std::string{name[0], char(name[0] + 32), '1'});
  }
  return l;
}

// The arguments hold the addresses of the vectors in l and not copies, so l must stay alive until
// the menu has returned. That is why the tests that keep the arguments also keep the lists in a
// local.
screen::BarMenuArgs MainMenu(const Lists& l, bool mono = false) {
  screen::BarMenuArgs a;
  a.height = 8, a.width = 25, a.top = 8, a.left = 30;
  a.items = &l.items, a.hot_keys = &l.hot_keys;
  a.title = " Korvane ";
  a.background = mono ? 0 : 1;
  a.mode = screen::BarMenuArgs::kNoWindow;
  a.bar_background = mono ? 15 : 0;
  a.item_colour = 14, a.hot_colour = 10, a.title_colour = 15, a.frame_colour = 14;
  a.bar_colour = 13;
  return a;
}

// In colour this gives items 0x4E, the title 0x4F and the bar 0x0E. Unlike MainMenu, the mode
// saves the screen beneath and leaves it to the caller to put back.
screen::BarMenuArgs GameMenu(const Lists& l, bool mono = false) {
  screen::BarMenuArgs a;
  a.height = 6, a.width = 25, a.top = 12, a.left = 37;
  a.items = &l.items, a.hot_keys = &l.hot_keys;
  a.title = " Klondike ";
  a.background = mono ? 0 : 4;
  a.mode = screen::BarMenuArgs::kSaveForCaller;
  a.bar_background = mono ? 15 : 0;
  a.item_colour = 14, a.hot_colour = 13, a.title_colour = 15, a.frame_colour = 15;
  a.bar_colour = 14;
  return a;
}

// The long list in a window of four rows.
screen::BarMenuArgs ShortWindow(const Lists& l) {
  // Starting from MainMenu keeps its colours, so ExpectPage can go on using the kMain attributes.
  // Height 6 leaves four item rows and width 20 leaves 16 text cells.
  screen::BarMenuArgs a = MainMenu(l);
  a.height = 6, a.width = 20, a.top = 5, a.left = 10;
  return a;
}

// An attribute is the background times 16 plus the foreground: items are 1 * 16 + 14 = 0x1E, hot
// letters 1 * 16 + 10 = 0x1A and the bar 0 * 16 + 13 = 0x0D. These hold for MainMenu in colour,
// not for its mono variant.
constexpr uint8_t kMainItem = 0x1E, kMainHot = 0x1A, kMainBar = 0x0D;

struct Outcome {
  int selection;
  std::string result;
  int mouse_enabled;
};

// The menu updates selection, result and mouse_enabled in place, so they start from the caller's
// values. The text "kept" is a marker: finding it afterwards shows that the menu did not write to
// result.
Outcome RunMenu(testing::TestPc& t, const screen::BarMenuArgs& a, int selection, int mouse = 0) {
  Outcome o{selection, "kept", mouse};
  screen::BarMenu(*t.ctx, a, o.selection, o.result, o.mouse_enabled);
  return o;
}

void QueueAll(testing::TestPc& t, const std::vector<std::string>& keys) {
  for (const auto& k : keys) t.console.QueueKey(k);
}

// The item rows that show the bar (its attribute on the first text cell).
std::vector<int> BarRows(testing::TestPc& t, const screen::BarMenuArgs& a, uint8_t bar_attr) {
  std::vector<int> rows;
  // The height includes both border lines, so item rows run from 1 to height - 2. Column left + 1
  // is the frame and left + 2 the first text cell.
  for (int g = 1; g <= a.height - 2; ++g)
    if (t.Attr(a.top + g, a.left + 2) == bar_attr) rows.push_back(g);
  return rows;
}

// Checks every item row: item `first` + g - 1 (or blanks past the end), the bar on row bar_g.
void ExpectPage(testing::TestPc& t, const screen::BarMenuArgs& a, int first, int bar_g) {
  const int n = std::stoi((*a.items)[0]);
  const int cells = a.width - 4;
  for (int g = 1; g <= a.height - 2; ++g) {
    const int i = first + g - 1;
    // A row's text is a blank followed by the item, cut or padded to the cell count. Past item n
    // the row is expected to be blank but still in the item colour.
    std::string text = i <= n ? " " + (*a.items)[i] : "";
    text.resize(cells, ' ');
    const int row = a.top + g;
    EXPECT_EQ(t.Text(row, a.left + 2, a.left + 1 + cells), text) << "row " << g;
    for (int c = 0; c < cells; ++c) {
      // The bar is tested first because it covers the hot letter too. Elsewhere the hot letter is
      // cell 1, after the leading blank, so this check suits lists whose hot letter is the first
      // one.
      uint8_t want = kMainItem;
      if (g == bar_g)
        want = kMainBar;
      else if (i <= n && c == 1)
        want = kMainHot;
      // A failed ASSERT leaves this helper at the first wrong cell and spares a flood of messages;
      // the calling test still carries on.
      ASSERT_EQ(t.Attr(row, a.left + 2 + c), want) << "row " << g << " cell " << c;
    }
  }
}

// The parameter is true for a monochrome adapter. The leading :: is needed because plain testing
// means korvane::testing inside this namespace.
class MenuScreens : public ::testing::TestWithParam<bool> {};

TEST_P(MenuScreens, MainAndGameMenusAreDrawnCellByCell) {
  const bool mono = GetParam();
  const std::string suffix = mono ? "mono" : "colour";
  {
    testing::TestPc t(testing::Adapter(mono));
    // The page is filled with a shaded character first, so cells the menu should not touch are
    // told apart from blanks it draws.
    t.pc->video.FillPage(0, platform::Cell{0xB0, 0x17});
    const Lists l = MainLists();
    t.console.QueueKey(kEsc);
    RunMenu(t, MainMenu(l, mono), 1);
    EXPECT_EQ(testing::CompareGolden(t.pc->video, "menu_main_" + suffix), "");
  }
  {
    testing::TestPc t(testing::Adapter(mono));
    t.pc->video.FillPage(0, platform::Cell{0xB0, 0x17});
    const Lists l = GameLists();
    t.console.QueueKey(kEsc);
    RunMenu(t, GameMenu(l, mono), 1);
    EXPECT_EQ(testing::CompareGolden(t.pc->video, "menu_game_" + suffix), "");
  }
}

INSTANTIATE_TEST_SUITE_P(BarMenu, MenuScreens, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mono" : "Colour"; });

// The column is left + (width - length) / 2. For " Klondike " that is 37 + 7.5 = 44.5, which goes
// to 44, while " Castle " gives 37 + 8.5 = 45.5, which goes to 46. Always rounding up or always
// cutting off would fail one of the two.
TEST(BarMenu, TitleIsCentredWithHalvesRoundedToEven) {
  struct Case {
    std::string title;
    int left, width, column;
  };
  for (const Case& c : {Case{" Klondike ", 37, 25, 44}, Case{" Castle ", 37, 25, 46},
                        Case{" Korvane ", 30, 25, 38}, Case{" Nestor ", 37, 24, 45}}) {
    testing::TestPc t;
    const Lists l = GameLists();
    screen::BarMenuArgs a = GameMenu(l);
    a.title = c.title, a.left = c.left, a.width = c.width, a.mode = screen::BarMenuArgs::kDrawOnly;
    RunMenu(t, a, 1);
    EXPECT_EQ(t.Text(a.top, c.column, c.column + int(c.title.size()) - 1), c.title) << c.title;
    EXPECT_EQ(t.Attr(a.top, c.column), 0x4F);
    // The cell before the title must still be the frame's top line, which catches a title placed
    // one column too far left.
    EXPECT_EQ(t.Char(a.top, c.column - 1), 0xC4) << c.title;
  }
}

TEST(BarMenu, KeysOfTheMainMenu) {
  struct Case {
    std::vector<std::string> keys;
    int start, selection;
    std::string result;
  };
  const std::vector<Case> cases = {
      {{kDown, kEnter}, 1, 2, "kept"},
      {{kUp, kEnter}, 1, 6, "kept"},    // wraps to the bottom
      {{kDown, kEnter}, 6, 1, "kept"},  // wraps to the top
      {{kRight, kRight, kLeft, kEnter}, 1, 2, "kept"},
      {{kPgDn, kEnter}, 2, 6, "kept"},  // acts as End
      {{kPgUp, kEnter}, 5, 1, "kept"},  // acts as Home
      {{kEnd, kHome, kDown, kEnter}, 4, 2, "kept"},
      {{"a"}, 1, 3, "kept"},  // hot keys end the menu at once
      {{"A"}, 6, 3, "kept"},
      {{"k"}, 4, 1, "kept"},
      {{"E"}, 1, 6, "kept"},
      {{"Q", "x", kF3, "@", kEnter}, 2, 2, "kept"},  // upper-case Q is an ordinary key
      {{kDown, kDown, kEsc}, 1, 3, "Exit"},          // Esc keeps the highlighted item
      {{kEnter}, 7, 1, "kept"},                      // beyond the window: starts on item 1
  };
  for (const Case& c : cases) {
    testing::TestPc t;
    const Lists l = MainLists();
    const screen::BarMenuArgs a = MainMenu(l);
    QueueAll(t, c.keys);
    const Outcome o = RunMenu(t, a, c.start);
    EXPECT_EQ(o.selection, c.selection) << "from " << c.start << ", " << c.keys.size() << " keys";
    EXPECT_EQ(o.result, c.result);
    // Row and item number agree here because the whole list is on one page; the check also proves
    // that no second bar was left behind.
    EXPECT_EQ(BarRows(t, a, kMainBar), std::vector<int>{c.selection});
    EXPECT_FALSE(t.pc->bios.cursor_visible());
  }
}

// Items 2 and 3 both answer to b in either case, so the order of the list decides and not the
// order of letters within an entry.
TEST(BarMenu, FirstItemWhoseHotKeyMatchesWins) {
  const Lists l{{"3", "Alpha", "Beta", "Bravo"}, {"", "Aa1", "Bb1", "bB1"}};
  for (const std::string key : {"b", "B"}) {
    testing::TestPc t;
    t.console.QueueKey(key);
    EXPECT_EQ(RunMenu(t, MainMenu(l), 1).selection, 2) << key;
  }
}

TEST(BarMenu, HotKeysOffHighlightAndAcceptNoLetter) {
  Lists l = MainLists();
  l.hot_keys = {"No"};
  testing::TestPc t;
  const screen::BarMenuArgs a = MainMenu(l);
  // With hot keys on, "c" would end the menu on item 2. Here it is passed over and Enter takes
  // item 1.
  QueueAll(t, {"c", kEnter});
  EXPECT_EQ(RunMenu(t, a, 1).selection, 1);
  EXPECT_EQ(t.Attr(a.top + 2, a.left + 3), kMainItem);  // the C of Castle
}

// The window has four rows. Five Downs reach item 6 with item 3 on top; the next three Ups move
// only the bar, to row 1, and the fourth scrolls so that item 2 is on top, hence {2, 2, 1}. End
// shows the last 10 mod 4 = 2 items, so item 9 is on top. A hot key off the page puts its item on
// the bottom row instead: 10 - 4 + 1 = 7 on top.
TEST(BarMenu, LongListScrollsAndPages) {
  struct Case {
    std::vector<std::string> keys;
    int selection, first, bar_g;
  };
  const std::vector<Case> cases = {
      {{kDown, kDown, kDown}, 4, 1, 4},
      {{kDown, kDown, kDown, kDown}, 5, 2, 4},  // scrolls up a line
      {{kDown, kDown, kDown, kDown, kDown, kUp, kUp, kUp, kUp}, 2, 2, 1},
      {{kDown, kDown, kDown, kDown, kUp, kUp, kUp, kUp}, 1, 1, 1},  // scrolls back down
      {{kUp}, 1, 1, 1},           // no wrap when the list is longer
      {{kEnd}, 10, 9, 2},         // 10 mod 4 rows
      {{kEnd, kDown}, 10, 9, 2},  // nothing past the end
      {{kEnd, kUp, kUp}, 8, 8, 1},
      {{kPgDn}, 5, 5, 1},
      {{kPgDn, kPgDn}, 9, 9, 1},
      {{kPgDn, kPgDn, kPgDn}, 10, 9, 2},  // passes the end: End
      {{kPgDn, kPgDn, kPgUp}, 5, 5, 1},
      {{kDown, kDown, kPgUp}, 1, 1, 1},                       // below item 1: Home
      {{kDown, kDown, kDown, kDown, kDown, kPgUp}, 1, 1, 1},  // page would start before 1
      {{kEnd, kHome}, 1, 1, 1},
      {{"j"}, 10, 7, 4},  // a hot key off the page
  };
  for (const Case& c : cases) {
    testing::TestPc t;
    const Lists l = LongLists();
    const screen::BarMenuArgs a = ShortWindow(l);
    QueueAll(t, c.keys);
    // Moving keys leave the menu running, so Esc is added to end it without changing the
    // selection. A hot key is one byte and ends the menu by itself.
    if (c.keys.back().size() == 2) t.console.QueueKey(kEsc);
    const Outcome o = RunMenu(t, a, 1);
    SCOPED_TRACE(::testing::Message() << c.keys.size() << " keys to item " << c.selection);
    EXPECT_EQ(o.selection, c.selection);
    ExpectPage(t, a, c.first, c.bar_g);
  }
}

TEST(BarMenu, RowTextsAreCutOrFilledToTheWindow) {
  const Lists l{{"2", "An item text far too long for the box", "Hi"}, {"No"}};
  testing::TestPc t;
  const screen::BarMenuArgs a = MainMenu(l);
  t.console.QueueKey(kEsc);
  RunMenu(t, a, 1);
  // Width 25 leaves 21 text cells, columns left + 2 to left + 22, and the leading blank takes the
  // first. The long text is cut after "too" and must not run into the frame at left + 23.
  EXPECT_EQ(t.Text(a.top + 1, a.left + 2, a.left + 22), " An item text far too");
  EXPECT_EQ(t.Text(a.top + 2, a.left + 2, a.left + 22), " Hi" + std::string(18, ' '));
  for (int c = a.left + 2; c <= a.left + 22; ++c) EXPECT_EQ(t.Attr(a.top + 1, c), kMainBar);
  EXPECT_EQ(t.Char(a.top + 1, a.left + 23), 0xBA);
  EXPECT_EQ(t.Attr(a.top + 1, a.left + 23), 0x1E);
}

// The first run draws the menu with the bar on row 1. The second starts on item 3 with redraw at
// 0, so it adds a bar on row 3 and leaves the rest until End shows the page again.
TEST(BarMenu, RedrawZeroDrawsOnlyTheBarUntilThePageIsShownAgain) {
  testing::TestPc t;
  const Lists l = MainLists();
  screen::BarMenuArgs a = MainMenu(l);
  t.console.QueueKey(kEsc);
  RunMenu(t, a, 1);
  // Marks the menu leaves alone while it believes its texts are on the screen.
  screen::WriteText(*t.ctx, "X", a.top + 2, a.left + 5, 0x70, 0);
  screen::WriteText(*t.ctx, "#", a.top, a.left + 1, 0x70, 0);

  a.redraw = 0;
  // The flags prove that both queued actions ran; without them a menu that skipped the actions
  // would pass unchecked.
  bool checked_first = false, checked_after_end = false;
  // Actions take their turn in the queue, so this one sees the screen before End is read and the
  // next one sees it afterwards.
  t.console.QueueAction([&] {
    EXPECT_EQ(BarRows(t, a, kMainBar), (std::vector<int>{1, 3}));  // the old bar is still there
    EXPECT_EQ(t.Char(a.top + 2, a.left + 5), 'X');
    checked_first = true;
  });
  t.console.QueueKey(kEnd);
  t.console.QueueAction([&] {
    EXPECT_EQ(BarRows(t, a, kMainBar), std::vector<int>{6});
    EXPECT_EQ(t.Text(a.top + 2, a.left + 2, a.left + 9), " Castle ");
    checked_after_end = true;
  });
  t.console.QueueKey(kEsc);
  const Outcome o = RunMenu(t, a, 3);
  EXPECT_TRUE(checked_first);
  EXPECT_TRUE(checked_after_end);
  EXPECT_EQ(o.selection, 6);
  EXPECT_EQ(t.Char(a.top, a.left + 1), '#');  // the frame was not drawn again
}

// A depth of 1 means the saved screen is still on the window stack after the return, with the menu
// left showing. Mode 13 saves nothing and leaves the menu, while 11, 0 and -5 put the old screen
// back before returning.
TEST(BarMenu, ModeDecidesWhatIsSavedAndPutBack) {
  struct Case {
    int mode, depth;
    bool restored;
  };
  for (const Case& c : {Case{13, 0, false}, Case{12, 1, false}, Case{14, 1, false},
                        Case{11, 0, true}, Case{0, 0, true}, Case{-5, 0, true}}) {
    testing::TestPc t;
    testing::PaintPattern(t.pc->video);
    const std::string before = testing::DumpPage(t.pc->video);
    const Lists l = GameLists();
    screen::BarMenuArgs a = GameMenu(l);
    a.mode = c.mode;
    QueueAll(t, {kDown, kEnter});
    EXPECT_EQ(RunMenu(t, a, 1).selection, 2);
    EXPECT_EQ(t.ctx->windows.window_depth, c.depth) << "mode " << c.mode;
    EXPECT_EQ(testing::DumpPage(t.pc->video) == before, c.restored) << "mode " << c.mode;
    if (c.depth == 1) {  // the caller puts the screen back with the menu's rectangle
      // For this menu the rectangle is rows 12 to 18 and columns 37 to 63, one row and two columns
      // more than top + height - 1 and left + width - 1 would give.
      screen::CloseWindow(*t.ctx, a.top, a.left, a.top + a.height, a.left + a.width + 1, 0);
      EXPECT_EQ(testing::DumpPage(t.pc->video), before) << "mode " << c.mode;
    }
  }
}

TEST(BarMenu, ModeMinusOneDrawsAndReturnsWithoutReadingAKey) {
  testing::TestPc t;
  t.pc->mouse.Init();
  // The key goes straight into the PC's keyboard buffer, so a size still at 1 afterwards shows
  // that the menu took nothing from it.
  t.pc->keyboard.Push("x");
  const Lists l = MainLists();
  screen::BarMenuArgs a = MainMenu(l);
  a.mode = screen::BarMenuArgs::kDrawOnly;
  const Outcome o = RunMenu(t, a, 2, 1);
  EXPECT_EQ(o.selection, 2);
  EXPECT_EQ(o.result, "kept");
  EXPECT_EQ(t.pc->keyboard.size(), 1u);
  EXPECT_EQ(t.ctx->windows.window_depth, 0);
  EXPECT_EQ(t.Char(a.top, a.left + 1), 0xD6);
  EXPECT_EQ(BarRows(t, a, kMainBar), std::vector<int>{2});
  EXPECT_TRUE(t.pc->mouse.cursor_visible());
}

// Leaving by exception skips the usual return, so the bar stays on item 2 and the saved screen
// stays on the stack. The attribute 0x0E is GameMenu's bar, colour 14 on 0.
TEST(BarMenu, LowerCaseQEndsTheProgramWithTheMenuOnScreen) {
  testing::TestPc t;
  const Lists l = GameLists();
  const screen::BarMenuArgs a = GameMenu(l);
  QueueAll(t, {kDown, "q"});
  int selection = 1, mouse = 0;
  std::string result;
  try {
    screen::BarMenu(*t.ctx, a, selection, result, mouse);
    FAIL() << "the menu returned";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(t.Text(a.top + 2, a.left + 2, a.left + 14), " Instructions");
  EXPECT_EQ(t.Attr(a.top + 2, a.left + 2), 0x0E);
  EXPECT_EQ(t.ctx->windows.window_depth, 1);
}

TEST(BarMenu, ShellKeyCallsTheShellAndTheMenuGoesOn) {
  testing::TestPc t;
  int shells = 0;
  t.ctx->shell_to_dos = [&] { ++shells; };
  const Lists l = MainLists();
  // "@" must not end the menu: Down and Enter are read after the shell returns and lead to item 2.
  QueueAll(t, {"@", kDown, kEnter});
  EXPECT_EQ(RunMenu(t, MainMenu(l), 1).selection, 2);
  EXPECT_EQ(shells, 1);
}

TEST(BarMenu, ToggleKeysCallShowTogglesAndKeepTheBar) {
  testing::TestPc t;
  std::vector<std::pair<int, int>> calls;
  t.ctx->sound_on = 1;
  t.ctx->show_toggles = [&](int mouse_mode, int sound) {
    calls.emplace_back(mouse_mode, sound);
    // The callback stores the new sound state itself, and the last expected call, {0, 0}, carries
    // the 0 that F2 set. F1 passes the new mouse state with the current sound; F2 passes 13 in the
    // mouse's place.
    t.ctx->sound_on = sound;
  };
  const Lists l = MainLists();
  const screen::BarMenuArgs a = MainMenu(l);
  QueueAll(t, {kF1, kF2, kF1, kEsc});
  const Outcome o = RunMenu(t, a, 3, 0);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 1}, {13, 0}, {0, 0}}));
  EXPECT_EQ(o.mouse_enabled, 0);
  EXPECT_EQ(o.selection, 3);
  EXPECT_EQ(BarRows(t, a, kMainBar), std::vector<int>{3});
}

// Mouse control on, with the driver reset as the toggles would do it.
testing::TestPc& WithMouse(testing::TestPc& t) {
  t.pc->mouse.Init();
  return t;
}


TEST(MenuMouse, AClickArrivingInOneReadPicksTheItemUnderIt) {
  testing::TestPc t;
  WithMouse(t);
  const Lists l = MainLists();
  const screen::BarMenuArgs a = MainMenu(l);
  t.Click(a.top + 4, a.left + 5);
  const Outcome o = RunMenu(t, a, 1, 1);
  EXPECT_EQ(o.selection, 4);
  EXPECT_EQ(BarRows(t, a, kMainBar), std::vector<int>{4});
  EXPECT_TRUE(t.pc->mouse.cursor_visible());
}

// The button goes down on item 1 and comes up on item 5, while the menu starts on item 2, so the
// result shows which of the three positions counted.
TEST(MenuMouse, HeldButtonIsTakenWhereItIsLetGo) {
  testing::TestPc t;
  WithMouse(t);
  const Lists l = MainLists();
  const screen::BarMenuArgs a = MainMenu(l);
  t.console.QueueMouse(a.top + 1, a.left + 5, 1);
  t.console.QueueIdle(3);
  t.console.QueueMouse(a.top + 5, a.left + 9, 1);
  t.console.QueueMouse(a.top + 5, a.left + 9, 0);
  EXPECT_EQ(RunMenu(t, a, 2, 1).selection, 5);
}

// A click that is not on an item must neither end the menu nor move the bar. The first run ends
// with the click on item 2, the second with Enter on the untouched item 1.
TEST(MenuMouse, ClicksOutsideTheItemsAndOnBlankRowsAreIgnored) {
  testing::TestPc t;
  WithMouse(t);
  const Lists l = GameLists();
  screen::BarMenuArgs a = MainMenu(l);  // four items in six rows
  t.Click(a.top + 5, a.left + 5);      // blank row
  t.Click(a.top + 2, a.left + 1);      // frame
  t.Click(a.top + 2, a.left + 22);     // last text column is an item cell ...
  EXPECT_EQ(RunMenu(t, a, 1, 1).selection, 2);
  t.Click(a.top + 3, a.left + 23);  // ... the frame beside it is not
  t.Click(a.top, a.left + 5);       // title row
  t.Click(1, 1);
  t.Key(kEnter);
  EXPECT_EQ(RunMenu(t, a, 1, 1).selection, 1);
  EXPECT_EQ(BarRows(t, a, kMainBar), std::vector<int>{1});
}

TEST(MenuMouse, BlankRowAfterScrollingToTheEndIsIgnored) {
  testing::TestPc t;
  WithMouse(t);
  const Lists l = LongLists();
  const screen::BarMenuArgs a = MainMenu(l);  // ten items in six rows
  t.Key(kEnd);                               // shows items 7..10 and two blank rows
  // End shows 10 mod 6 = 4 items, so row 5 has no item behind it. The click on row 1 then takes
  // item 7, the top one of that page.
  t.Click(a.top + 5, a.left + 5);
  t.Click(a.top + 1, a.left + 5);
  EXPECT_EQ(RunMenu(t, a, 1, 1).selection, 7);
}

// The bar starts on item 3 and a page is as long as the window's rows. At height 8 PgDn gives 3 +
// 6 = 9, and End followed by PgUp gives 10 - 6 = 4.
TEST(MenuMouse, ScrollColumnStandsForTheMovingKeys) {
  struct Case {
    int height;
    std::vector<int> rows;  // clicked rows, counted from the top border
    int selection;
  };
  const std::vector<Case> cases = {
      // Height 8: Home, Down, PgUp, PgDn, Up, End on item rows 1..6.
      {8, {1}, 1},
      {8, {2}, 4},
      {8, {4}, 9},
      {8, {5}, 2},
      {8, {6}, 10},
      {8, {6, 3}, 4},
      // Height 9: row 3 is PgUp and Down, row 5 Up and PgDn; the later test wins.
      {9, {3}, 4},
      {9, {5}, 10},
  };
  for (const Case& c : cases) {
    testing::TestPc t;
    WithMouse(t);
    const Lists l = LongLists();
    screen::BarMenuArgs a = MainMenu(l);
    a.height = c.height;
    // The scroll column is left + width - 1, just right of the frame. Clicks there only move the
    // bar, so Enter is queued to return the item reached.
    for (int r : c.rows) t.Click(a.top + r, a.left + a.width - 1);
    t.Key(kEnter);
    EXPECT_EQ(RunMenu(t, a, 3, 1).selection, c.selection)
        << "height " << c.height << ", first row " << c.rows[0];
  }
}

// The sound click flips 1 to 0. The mouse click then turns mouse control off, which hides the
// cursor and leaves the item click without effect, so Enter returns the starting item 2.
TEST(MenuMouse, ToggleLabelsStandForF1AndF2) {
  testing::TestPc t;
  WithMouse(t);
  std::vector<std::pair<int, int>> calls;
  t.ctx->sound_on = 1;
  t.ctx->show_toggles = [&](int mouse_mode, int sound) {
    calls.emplace_back(mouse_mode, sound);
    t.ctx->sound_on = sound;
  };
  const Lists l = MainLists();
  const screen::BarMenuArgs a = MainMenu(l);
  t.Click(16, 16);                 // "Sound: On  - F2"
  t.Click(14, 2);                  // "Mouse: On  - F1": mouse control goes off ...
  t.Click(a.top + 4, a.left + 5);  // ... so this click is not taken
  t.Key(kEnter);
  const Outcome o = RunMenu(t, a, 2, 1);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{13, 0}, {0, 0}}));
  EXPECT_EQ(o.mouse_enabled, 0);
  EXPECT_EQ(o.selection, 2);
  EXPECT_FALSE(t.pc->mouse.cursor_visible());
}

TEST(MenuMouse, MouseControlOffNeverShowsTheCursorOrTakesClicks) {
  testing::TestPc t;
  WithMouse(t);
  const Lists l = MainLists();
  // Row 12 is the fourth item row and column 35 lies in its text, so a click wrongly taken would
  // return 4 instead of 1.
  t.Click(9 + 3, 35);
  t.Key(kEnter);
  EXPECT_EQ(RunMenu(t, MainMenu(l), 1, 0).selection, 1);
  EXPECT_FALSE(t.pc->mouse.cursor_visible());
}

}  // namespace
}  // namespace korvane
