// The pop-up bar menu: a framed box with a title and a list of items, a highlight bar moved by
// arrows, pages, hot keys and the mouse; Enter, a hot key or a click picks, Esc leaves.
#pragma once
#include <string>
#include <vector>

#include "screen/screen_context.h"

namespace korvane::screen {

struct BarMenuArgs {
  int height = 0, width = 0, top = 0, left = 0;
  // Element 0 holds the item count as decimal text; elements 1..n the item texts.
  const std::vector<std::string>* items = nullptr;
  // Element 0 "No" turns hot keys off; else element i is the three-character spec of item i.
  const std::vector<std::string>* hot_keys = nullptr;
  std::string title;
  int background = 0;
  // What the call does with the screen under its box (the rectangle of top .. top + height,
  // left .. left + width + 1 on page 0). Values between the named ones fall in ranges: any
  // other value below 12 acts as kSaveAndRestore, any value above 13 as kSaveForCaller.
  enum Mode : int {
    kDrawOnly = -1,       // draws the menu and returns at once, reading no key; saves nothing
    kSaveAndRestore = 0,  // saves it on the window stack and puts it back when the call ends
    kSaveForCaller = 12,  // saves it on the window stack; the caller closes that window later
    kNoWindow = 13,       // neither saves nor puts back: the caller looks after what it covers
  };
  int mode = kNoWindow;
  int bar_background = 0;
  int item_colour = 14, hot_colour = 10, title_colour = 15, frame_colour = 14, bar_colour = 13;
  int redraw = 1;
};

// selection: in, the item highlighted first; out, the item chosen.
// result: set to "Exit" on Esc, else unchanged. mouse_enabled: F1 flips it.
void BarMenu(ScreenContext& ctx, const BarMenuArgs& args, int& selection, std::string& result,
             int& mouse_enabled);

void MenuFrame(ScreenContext& ctx, int height, int width, int top, int left, int background,
               int frame_colour);

// One polling pass of the mouse for a menu: may set clicked, move bar_row and replace key.
void MenuMouse(ScreenContext& ctx, int& clicked, int& bar_row, std::string& key, int left,
               int top, int width, int height);

}  // namespace korvane::screen
