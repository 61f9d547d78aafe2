// The video BIOS and the text services built on it: clear, colour, cursor, print with wrap
// and scroll, page copy and selection, window scrolling. Positions are 1-based.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "pc/video_memory.h"

namespace korvane::platform {

struct CursorState {
  int row = 1;
  int column = 1;
};

class Bios {
 public:
  explicit Bios(VideoMemory& video) : video_(video) {}

  // Text services (on the active page).
  void ClearScreen();
  void Color(int foreground, int background);
  uint8_t current_attr() const { return attr_; }
  void Locate(int row, int column);
  void SetCursorVisible(bool visible);
  bool cursor_visible() const { return cursor_visible_; }
  void SetCursorShape(int start_line, int end_line);
  int cursor_start() const { return cursor_start_; }
  int cursor_end() const { return cursor_end_; }
  void Print(std::string_view text, bool end_line);
  void PageCopy(int source, int destination);
  void SetPages(int active, int visual);
  int active_page() const { return active_page_; }
  int visual_page() const { return visual_page_; }
  // Counts the changes of the cursors and pages (the cells count their own, in video memory).
  uint64_t changes() const { return changes_; }

  // Video BIOS functions used by the window scrollers (0-based coordinates as the BIOS takes them).
  int CurrentDisplayPage() const { return visual_page_; }                // function 0F
  void SetCursorPosition(int page, int row0, int column0);                // function 02
  CursorState cursor(int page) const;                                     // 1-based
  Cell ReadCell(int page) const;                                          // function 08, at the cursor
  // Functions 06 (up) and 07 (down): lines 0 blanks the window.
  void ScrollWindow(bool up, int lines, uint8_t fill_attr, int top0, int left0, int bottom0,
                    int right0);

 private:
  void ScrollActiveUp();

  VideoMemory& video_;
  std::array<CursorState, kColourPages> cursors_{};
  uint8_t attr_ = 0x07;
  bool cursor_visible_ = true;
  int cursor_start_ = 6;
  int cursor_end_ = 7;
  int active_page_ = 0;
  int visual_page_ = 0;
  uint64_t changes_ = 0;
};

}  // namespace korvane::platform
