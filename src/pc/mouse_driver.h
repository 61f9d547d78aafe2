// The resident mouse driver: pixel positions in the 640 x 200 text-mode space, a visibility
// counter, button state and press counters. Flags follow the driver: -1 true, 0 false.
// Button changes are queued as they arrive, so a press and its release that come in one read
// are still seen as "down" and then "up" by two polls.
#pragma once
#include <cstdint>
#include <deque>

namespace korvane::platform {

struct MouseEvent {
  int buttons = 0;  // bit 0 left, bit 1 right
  int column = 1;   // 1-based text cell
  int row = 1;
};

class MouseDriver {
 public:
  // Whether the host can report a pointer at all (the "interrupt vector" is set).
  void SetInstalled(bool installed) { installed_ = installed; }
  bool installed() const { return installed_; }

  int Init();  // function 0 plus clearing the press counters: -1 present, 0 none
  void Show();
  void Hide();
  void Buttons(int& left, int& right);
  void Position(int& x, int& y) const;
  void Presses(int& left_count, int& right_count);
  void SetPosition(int x, int y);
  void Limits(int xmin, int ymin, int xmax, int ymax);

  bool present() const { return present_; }
  bool cursor_visible() const { return present_ && visibility_ == 0; }
  // Whether the host has reported where the pointer is; until then the driver's position is
  // its own guess, not worth a cursor on the screen.
  bool position_reported() const { return position_reported_; }
  int visibility() const { return visibility_; }
  // The text cell the pointer is on, 1-based.
  int cursor_column() const { return x_ / 8 + 1; }
  int cursor_row() const { return y_ / 8 + 1; }
  // Counts the changes of what the screen shows of the pointer: its visibility and its cell.
  uint64_t changes() const { return changes_; }

  // From the host: every pointer report, in order of arrival.
  void Feed(const MouseEvent& event);
  bool has_pending() const { return !pending_.empty(); }
  // A button is down as the system last saw it.
  bool button_held() const { return present_ && buttons_ != 0; }

 private:
  void Apply(const MouseEvent& event);
  void MoveTo(int x, int y);

  bool installed_ = false;
  bool present_ = false;
  int visibility_ = -1;
  int buttons_ = 0;           // as the system has seen them
  int arrived_buttons_ = 0;   // as the host last reported them
  int x_ = 0, y_ = 0;
  bool position_reported_ = false;
  int left_presses_ = 0, right_presses_ = 0;
  int xmin_ = 0, ymin_ = 0, xmax_ = 639, ymax_ = 199;
  std::deque<MouseEvent> pending_;
  uint64_t changes_ = 0;
};

}  // namespace korvane::platform
