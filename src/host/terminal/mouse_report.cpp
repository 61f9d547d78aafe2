#include "host/terminal/mouse_report.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <algorithm>

#include "pc/video_memory.h"

namespace korvane::platform::host {

void SgrReportParser::Start() {
  active_ = true;
  field_ = 0;
  values_[0] = values_[1] = values_[2] = 0;
  has_digit_ = false;
}

SgrReportParser::Step SgrReportParser::Feed(char32_t ch) {
  if (!active_) return Step::kRejected;
  if (ch >= '0' && ch <= '9') {
    // Clamp rather than overflow: a terminal wider than any screen still gives a sane value.
    values_[field_] = std::min(values_[field_] * 10 + int(ch - '0'), 100000);
    has_digit_ = true;
    return Step::kMore;
  }
  if (ch == ';' && has_digit_ && field_ < 2) {
    ++field_;
    has_digit_ = false;
    return Step::kMore;
  }
  active_ = false;
  if ((ch == 'M' || ch == 'm') && has_digit_ && field_ == 2) {
    report_ = PointerReport{values_[0], values_[1], values_[2], ch == 'm'};
    return Step::kDone;
  }
  return Step::kRejected;
}

void X10ReportParser::Start() {
  active_ = true;
  count_ = 0;
}

X10ReportParser::Step X10ReportParser::Feed(char32_t ch) {
  if (!active_) return Step::kRejected;
  // Every value is sent as 32 plus it: a control character is a key that broke the report off.
  if (ch < 0x20) {
    active_ = false;
    return Step::kRejected;
  }
  values_[count_++] = int(std::min<char32_t>(ch - 0x20, 100000));
  if (count_ < 3) return Step::kMore;
  active_ = false;
  const int code = values_[0];
  const bool release = (code & 3) == 3 && (code & (32 | 64)) == 0;
  report_ = PointerReport{code, values_[1], values_[2], release};
  return Step::kDone;
}

MouseEvent PointerState::At(int x, int y) {
  x_ = std::clamp(x, 1, kColumns);
  y_ = std::clamp(y, 1, kRows);
  return MouseEvent{buttons_, x_, y_};
}

void PointerState::Apply(const PointerReport& report, int64_t now_ms,
                         std::vector<MouseEvent>& out) {
  if (report.code & (64 | 128)) return;  // wheel and the extra buttons
  reported_at_ms_ = now_ms;
  const int button = report.code & 3;
  const int bit = button == 0 ? 1 : button == 2 ? 2 : 0;  // middle (1) and none (3) carry no bit
  if (report.code & 32) {
    // Motion says which button is held: take that as the state, so a release the terminal
    // never reported (let go outside the window) does not leave a button stuck down.
    buttons_ = bit;
  } else if (report.release) {
    buttons_ &= button == 3 ? 0 : ~bit;  // a release that names no button lets go of all
  } else {
    buttons_ |= bit;
  }
  out.push_back(At(report.x, report.y));
}

void PointerState::ReleaseAll(std::vector<MouseEvent>& out) {
  if (buttons_ == 0) return;
  buttons_ = 0;
  out.push_back(At(x_, y_));
}

void PointerState::KeyArrived(int64_t now_ms, std::vector<MouseEvent>& out) {
  if (buttons_ != 0 && now_ms - reported_at_ms_ >= kLostReleaseMs) ReleaseAll(out);
}

void PointerState::ApplyLibraryEvent(unsigned long bstate, int x0, int y0, int64_t now_ms,
                                     std::vector<MouseEvent>& out) {
  reported_at_ms_ = now_ms;
  struct Button {
    int bit;
    mmask_t pressed, released, clicked, double_clicked, triple_clicked;
  };
  static constexpr Button kButtons[] = {
      {1, BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED, BUTTON1_DOUBLE_CLICKED,
       BUTTON1_TRIPLE_CLICKED},
      {2, BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED, BUTTON3_DOUBLE_CLICKED,
       BUTTON3_TRIPLE_CLICKED},
  };
  const std::size_t before = out.size();
  for (const Button& b : kButtons) {
    int clicks = (bstate & b.clicked) ? 1 : (bstate & b.double_clicked) ? 2
               : (bstate & b.triple_clicked) ? 3 : 0;
    if (bstate & b.pressed) {
      buttons_ |= b.bit;
      out.push_back(At(x0 + 1, y0 + 1));
    }
    for (; clicks > 0; --clicks) {
      buttons_ |= b.bit;
      out.push_back(At(x0 + 1, y0 + 1));
      buttons_ &= ~b.bit;
      out.push_back(At(x0 + 1, y0 + 1));
    }
    if (bstate & b.released) {
      buttons_ &= ~b.bit;
      out.push_back(At(x0 + 1, y0 + 1));
    }
  }
  if (out.size() == before) out.push_back(At(x0 + 1, y0 + 1));  // motion or another button
}

}  // namespace korvane::platform::host
