// Pointer reports from the terminal, turned into the mouse driver's events: the cell and the
// button bits as they stand after each report (bit 0 left, bit 1 right).
#pragma once
#include <cstdint>
#include <vector>

#include "pc/mouse_driver.h"

namespace korvane::platform::host {

// One report as xterm codes it: the button code (low two bits the button, 3 for none; 32
// motion; 64 and 128 the wheel and the extra buttons), the 1-based cell, and whether the
// report says a button went up.
struct PointerReport {
  int code = 0;
  int x = 1;
  int y = 1;
  bool release = false;
  bool operator==(const PointerReport&) const = default;
};

// What a report parser makes of one more character.
enum class ReportStep {
  kMore,      // part of a report; keep feeding
  kDone,      // report() is complete
  kRejected,  // not part of a report: the partial report is dropped, the character is a key
};

// What the parsers below share: whether a report is under way (from Start until Feed gives
// kDone or kRejected, or Cancel), and the last one read.
class ReportParser {
 public:
  using Step = ReportStep;
  void Cancel() { active_ = false; }
  bool active() const { return active_; }
  const PointerReport& report() const { return report_; }

 protected:
  bool active_ = false;
  PointerReport report_;
};

// Reads the characters that follow the "ESC [ <" prefix of an SGR (mode 1006) report, which
// the key reader hands over: "code ; x ; y" and M for a press or a motion, m for a release.
class SgrReportParser : public ReportParser {
 public:
  void Start();
  Step Feed(char32_t ch);

 private:
  int field_ = 0;
  int values_[3] = {0, 0, 0};
  bool has_digit_ = false;
};

// Reads the three characters after the "ESC [ M" prefix of a report in the older form, which
// terminals without SGR reports send: 32 plus the code, then 32 plus x and 32 plus y. Its
// release names no button (code 3). In the UTF-8 form (mode 1005) a value past 95 comes as
// one UTF-8 character; the characters the library hands over read the same either way.
class X10ReportParser : public ReportParser {
 public:
  void Start();
  Step Feed(char32_t ch);

 private:
  int count_ = 0;
  int values_[3] = {0, 0, 0};
};

// A button held with nothing reported about it for this long when a key comes has been let
// go where the terminal could not see it: longer than any click of a hand takes.
inline constexpr int64_t kLostReleaseMs = 2000;

// Keeps the button state between reports. Positions outside the 80 x 25 page are held at its
// edge. now_ms is when the report arrived.
class PointerState {
 public:
  // Appends the event a report stands for (none for the wheel).
  void Apply(const PointerReport& report, int64_t now_ms, std::vector<MouseEvent>& out);
  // The same for an event decoded by the terminal library (its button bits, 0-based cell).
  // A click it reports in one piece becomes a press and then a release, so none is lost.
  void ApplyLibraryEvent(unsigned long bstate, int x0, int y0, int64_t now_ms,
                         std::vector<MouseEvent>& out);
  // The terminal will report no release any more (it lost the focus): every button goes up
  // where the pointer was last seen.
  void ReleaseAll(std::vector<MouseEvent>& out);
  // A key came at now_ms: buttons held without a report for kLostReleaseMs go up first.
  void KeyArrived(int64_t now_ms, std::vector<MouseEvent>& out);
  int buttons() const { return buttons_; }

 private:
  MouseEvent At(int x, int y);
  int buttons_ = 0;
  int x_ = 1, y_ = 1;  // the cell of the last report
  int64_t reported_at_ms_ = 0;
};

}  // namespace korvane::platform::host
