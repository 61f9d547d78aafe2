#include "pc/mouse_driver.h"

#include <algorithm>

namespace korvane::platform {

int MouseDriver::Init() {
  if (!installed_) {
    present_ = false;
    return 0;
  }
  present_ = true;
  visibility_ = -1;
  ++changes_;  // a reset leaves the cursor hidden
  xmin_ = 0, ymin_ = 0, xmax_ = 639, ymax_ = 199;
  // Reports queued before the reset still move the pointer but are no longer clicks.
  while (!pending_.empty()) {
    const MouseEvent e = pending_.front();
    pending_.pop_front();
    MoveTo(8 * (e.column - 1), 8 * (e.row - 1));
    buttons_ = e.buttons;
  }
  left_presses_ = right_presses_ = 0;
  return -1;
}

void MouseDriver::Show() {
  if (present_ && visibility_ < 0) ++visibility_, ++changes_;
}

void MouseDriver::Hide() {
  if (present_) --visibility_, ++changes_;
}

void MouseDriver::MoveTo(int x, int y) {
  const int old_x = x_, old_y = y_;
  x_ = std::clamp(x, xmin_, xmax_);
  y_ = std::clamp(y, ymin_, ymax_);
  x_ -= x_ % 8;  // text mode reports the top-left pixel of the cell
  y_ -= y_ % 8;
  if (x_ != old_x || y_ != old_y) ++changes_;
}

void MouseDriver::Apply(const MouseEvent& event) {
  buttons_ = event.buttons;
  MoveTo(8 * (event.column - 1), 8 * (event.row - 1));
}

void MouseDriver::Feed(const MouseEvent& event) {
  if (!installed_) return;
  if (!position_reported_) ++changes_;
  position_reported_ = true;
  // Presses are counted as they arrive, like the driver's interrupt handler does.
  const int pressed = event.buttons & ~arrived_buttons_;
  if (pressed & 1) ++left_presses_;
  if (pressed & 2) ++right_presses_;
  arrived_buttons_ = event.buttons;
  if (event.buttons == buttons_ && pending_.empty()) {
    Apply(event);  // pure motion: nothing to keep in order
    return;
  }
  pending_.push_back(event);
}

void MouseDriver::Buttons(int& left, int& right) {
  // Take reports up to and including the next change of the buttons, so that each change is
  // seen by one poll.
  while (!pending_.empty()) {
    const MouseEvent e = pending_.front();
    pending_.pop_front();
    const bool change = e.buttons != buttons_;
    Apply(e);
    if (change) break;
  }
  if (!present_) {
    left = right = 0;
    return;
  }
  left = (buttons_ & 1) ? -1 : 0;
  right = (buttons_ & 2) ? -1 : 0;
}

void MouseDriver::Position(int& x, int& y) const {
  if (!present_) {
    x = y = 0;
    return;
  }
  x = x_;
  y = y_;
}

void MouseDriver::Presses(int& left_count, int& right_count) {
  if (!present_) {
    left_count = right_count = 0;
    return;
  }
  left_count = left_presses_;
  right_count = right_presses_;
  left_presses_ = right_presses_ = 0;
}

void MouseDriver::SetPosition(int x, int y) {
  if (present_) MoveTo(x, y);
}

void MouseDriver::Limits(int xmin, int ymin, int xmax, int ymax) {
  if (!present_) return;
  xmin_ = std::min(xmin, xmax);
  xmax_ = std::max(xmin, xmax);
  ymin_ = std::min(ymin, ymax);
  ymax_ = std::max(ymin, ymax);
  MoveTo(x_, y_);
}

}  // namespace korvane::platform
