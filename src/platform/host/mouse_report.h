// Pointer reports from the terminal, turned into the mouse driver's events: the cell and the
// button bits as they stand after each report (bit 0 left, bit 1 right).
#pragma once
#include <vector>

#include "platform/mouse_driver.h"

namespace korvane::platform::host {

// One SGR (mode 1006) report, "ESC [ < code ; x ; y M" for a press or a motion and "... m"
// for a release; x and y are 1-based cells.
struct SgrReport {
  int code = 0;
  int x = 1;
  int y = 1;
  bool release = false;
  bool operator==(const SgrReport&) const = default;
};

// Reads the characters that follow the "ESC [ <" prefix, which the key reader hands over.
class SgrReportParser {
 public:
  enum class Step {
    kMore,      // part of a report; keep feeding
    kDone,      // report() is complete
    kRejected,  // not part of a report: the partial report is dropped, the character is a key
  };
  void Start();
  void Cancel() { active_ = false; }
  bool active() const { return active_; }
  Step Feed(char32_t ch);
  const SgrReport& report() const { return report_; }

 private:
  bool active_ = false;
  int field_ = 0;
  int values_[3] = {0, 0, 0};
  bool has_digit_ = false;
  SgrReport report_;
};

// Keeps the button state between reports. Positions outside the 80 x 25 page are held at its
// edge.
class PointerState {
 public:
  // Appends the event an SGR report stands for (none for the wheel).
  void Apply(const SgrReport& report, std::vector<MouseEvent>& out);
  // The same for an event decoded by the terminal library (its button bits, 0-based cell).
  // A click it reports in one piece becomes a press and then a release, so none is lost.
  void ApplyLibraryEvent(unsigned long bstate, int x0, int y0, std::vector<MouseEvent>& out);
  int buttons() const { return buttons_; }

 private:
  MouseEvent At(int x, int y) const;
  int buttons_ = 0;
};

}  // namespace korvane::platform::host
