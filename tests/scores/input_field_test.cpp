/*
 * Drives the one-line text entry with scripted keys and mouse events on a simulated PC, then
 * checks the text, the values handed back and the screen. Each test queues its whole script first,
 * because the call made by TypeInto returns only when a key or a click has ended the entry. What
 * has to be seen while typing goes on is captured by a queued action; the rest is read from the
 * Entry and the screen afterwards.
 */
#include "scores/input_field.h"

#include <gtest/gtest.h>

#include <string>

#include "input/mouse.h"
#include "pc/keyboard.h"
#include "screen/direct_write.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

using platform::ExtendedKey;

struct Entry {
  std::string text;
  // 1 lets F10 end the entry and comes back as 10 when it did; 0 makes F10 one more ignored key.
  int f10_flag = 1;
  // A marker: Enter, F10 and a click leave it standing, while Esc replaces it with "Exit".
  std::string outcome = "unchanged";
};

// The high-score table's call: row 5, column 25, width 25.
void TypeInto(testing::TestPc& t, Entry& e, int width = 25) {
  scores::InputField(*t.ctx, 5, 25, e.text, width, e.f10_flag, e.outcome);
}

TEST(InputField, KeepsTheFirstWidthCharactersWithTheCursorAfterThem) {
  testing::TestPc t;
  bool cursor_ok = false;
  t.console.QueueKeys("ab");
  t.console.QueueIdle(2);
  // Runs once "ab" has been taken: the field starts at column 25, so the cursor must stand at 25 +
  // 2 = 27.
  t.console.QueueAction([&] {
    const auto& bios = t.pc->bios;
    cursor_ok = bios.cursor_visible() && bios.cursor(0).row == 5 && bios.cursor(0).column == 27 &&
                bios.cursor_start() == 4 && bios.cursor_end() == 4;
  });
  t.console.QueueKeys("cdefghijklmnopqrstuvwxyz1234\r");  // 30 characters in all
  Entry e;
  TypeInto(t, e);
  EXPECT_TRUE(cursor_ok) << "a one-line cursor after the text while it is typed";
  EXPECT_EQ(e.text, "abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(e.outcome, "unchanged");
  EXPECT_EQ(t.Text(5, 25, 49), "abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(t.Char(5, 50), ' ');
  // Columns 25 to 49 are the 25 cells of the field; column 50 keeps 0x07, so the colouring stops
  // at the width.
  for (int c = 25; c <= 49; ++c) EXPECT_EQ(t.Attr(5, c), 48) << c;
  EXPECT_EQ(t.Attr(5, 50), 0x07);
  EXPECT_EQ(t.pc->bios.cursor(0).column, 50);  // just after the field
  EXPECT_FALSE(t.pc->bios.cursor_visible());
}

TEST(InputField, BackspaceDeletesFromTheEndAndRedrawsTheField) {
  testing::TestPc t;
  // The X's fill columns 20 to 49, under and around a field of columns 25 to 34, so a redraw of
  // the wrong width shows as a lost or leftover X.
  screen::WriteText(*t.ctx, std::string(30, 'X'), 5, 20, 0x07, 0);
  t.console.QueueKey("\b");  // on an empty text: nothing but the redraw
  t.console.QueueKeys("abc\b\bd\r");
  Entry e;
  TypeInto(t, e, 10);
  EXPECT_EQ(e.text, "ad");
  EXPECT_EQ(t.Text(5, 20, 36), "XXXXX" + std::string("ad") + std::string(8, ' ') + "XX");
  EXPECT_EQ(t.Attr(5, 34), 48);
  EXPECT_EQ(t.Attr(5, 35), 0x07);
}

TEST(InputField, EndingKeysKeepTheText) {
  struct Case {
    const char* what;
    std::string end_key;
    int f10_flag;
    std::string text, outcome;
    int f10_after;
  };
  const Case cases[] = {
      {"Enter", "\r", 1, "abc", "unchanged", 1},
      {"Esc", "\x1b", 1, "abc", "Exit", 1},
      {"F10 allowed", ExtendedKey(platform::scan::kF10), 1, "abc", "unchanged", 10},
  };
  for (const Case& c : cases) {
    testing::TestPc t;
    t.console.QueueKeys("abc");
    t.console.QueueKey(c.end_key);
    Entry e;
    e.f10_flag = c.f10_flag;
    TypeInto(t, e);
    EXPECT_EQ(e.text, c.text) << c.what;
    EXPECT_EQ(e.outcome, c.outcome) << c.what;
    EXPECT_EQ(e.f10_flag, c.f10_after) << c.what;
    EXPECT_TRUE(t.console.script_done()) << c.what;
    EXPECT_FALSE(t.pc->bios.cursor_visible()) << c.what;
  }
}

TEST(InputField, ExtendedKeysOtherThanAnAllowedF10AreIgnored) {
  testing::TestPc t;
  t.console.QueueKey("a");
  for (char scan : {platform::scan::kF10, platform::scan::kLeft, platform::scan::kHome,
                    platform::scan::kDel, platform::scan::kF1})
    t.console.QueueKey(ExtendedKey(scan));
  t.console.QueueKeys("b\r");
  Entry e;
  e.f10_flag = 0;
  TypeInto(t, e);
  EXPECT_EQ(e.text, "ab");
  EXPECT_EQ(e.f10_flag, 0);
}

TEST(InputField, AClickEndsTheEntryOnlyWhenTheButtonIsLetGo) {
  for (int button : {1, 2}) {
    testing::TestPc t;
    int present = 0;
    input::MouseInit(*t.ctx, present);
    t.ctx->mouse_on = 0;  // a click ends the entry whatever the mouse setting
    bool still_waiting = false;
    t.console.QueueKeys("Jo");
    t.console.QueueIdle(2);  // a key read in the same poll as the press would be dropped
    t.console.QueueMouse(12, 40, button);
    t.console.QueueIdle(3);
    // Reached only if the field keeps polling while the button is held; a return on the press
    // would leave the flag false.
    t.console.QueueAction([&] { still_waiting = true; });
    t.console.QueueMouse(14, 41, 0);
    t.console.QueueKeys("x");  // after the click: not part of the entry
    Entry e;
    TypeInto(t, e);
    EXPECT_TRUE(still_waiting) << button;
    EXPECT_EQ(e.text, "Jo") << button;
    EXPECT_EQ(e.outcome, "unchanged") << button;
    // The x is still queued, so the release ended the entry and not a later key.
    EXPECT_FALSE(t.console.script_done()) << button;
    EXPECT_FALSE(t.pc->bios.cursor_visible()) << button;
  }
}

TEST(InputField, RefusesOnlyTheCharactersAHighScoreLineCannotHold) {
  testing::TestPc t;
  for (const char* refused : {"\"", "\n", "\x1a"}) t.console.QueueKey(refused);
  // NUL needs a counted string: as a plain literal it would end at once and queue an empty key.
  t.console.QueueKey(std::string(1, '\0'));
  // Everything else is taken as typed: blanks, punctuation, Tab, control and high characters.
  const std::string taken = "A b,'\t\x01\x7f\x80\xe9\xff";
  // Eleven characters, well inside the width of 25, so a missing one was refused and not cut off.
  t.console.QueueKeys(taken);
  t.console.QueueKey("\r");
  Entry e;
  TypeInto(t, e);
  EXPECT_EQ(e.text, taken);
}

}  // namespace
}  // namespace korvane
