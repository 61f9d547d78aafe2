/*
 * Checks the two ways terminal mouse input becomes MouseEvents. SGR report text goes character by
 * character through SgrReportParser, and reports of the type it yields go to PointerState::Apply;
 * curses button masks go to PointerState::ApplyLibraryEvent instead. PointerState keeps the held
 * buttons between calls, so the expected events depend on the order of the reports.
 */
#include "platform/host/mouse_report.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#define NCURSES_NOMACROS
#include <curses.h>

namespace korvane::platform::host {
namespace {

using Step = SgrReportParser::Step;

// Feeds the characters after "ESC [ <"; returns the last step.
Step FeedAll(SgrReportParser& parser, std::string_view text) {
  parser.Start();
  Step step = Step::kMore;
  // Feeding goes on after a rejection; an inactive parser rejects whatever follows, so the last
  // step still tells the outcome.
  for (char c : text) step = parser.Feed(char32_t(c));
  return step;
}

TEST(HostMouseReport, ParsesPressAndReleaseReports) {
  SgrReportParser parser;
  EXPECT_EQ(FeedAll(parser, "0;10;5M"), Step::kDone);
  EXPECT_EQ(parser.report(), (SgrReport{0, 10, 5, false}));
  EXPECT_FALSE(parser.active());
  EXPECT_EQ(FeedAll(parser, "2;112;26m"), Step::kDone);
  EXPECT_EQ(parser.report(), (SgrReport{2, 112, 26, true}));
}

TEST(HostMouseReport, RejectsWhatIsNotAReport) {
  for (std::string_view text : {"0;10M", "0;1x", ";1;1M", "0;;1M", "0;1;2;3M", "M"}) {
    SgrReportParser parser;
    EXPECT_EQ(FeedAll(parser, text), Step::kRejected) << text;
    EXPECT_FALSE(parser.active()) << text;
  }
  SgrReportParser idle;
  EXPECT_EQ(idle.Feed(U'5'), Step::kRejected);  // only after the prefix
}

std::vector<MouseEvent> Apply(PointerState& state, std::initializer_list<SgrReport> reports) {
  std::vector<MouseEvent> out;
  for (const SgrReport& r : reports) state.Apply(r, out);
  return out;
}

void ExpectEvents(const std::vector<MouseEvent>& got, const std::vector<MouseEvent>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].buttons, want[i].buttons) << "event " << i;
    EXPECT_EQ(got[i].column, want[i].column) << "event " << i;
    EXPECT_EQ(got[i].row, want[i].row) << "event " << i;
  }
}

TEST(HostMouseReport, ButtonBitsFollowPressesAndReleases) {
  PointerState state;
  // Motion adds 32 to a button's code and 3 means no button, so 35 is plain motion. In the events
  // left is 1 and right is 2: both held give 3, and releasing left leaves 2.
  ExpectEvents(Apply(state, {{0, 10, 5, false},   // left down
                             {32, 11, 5, false},  // drag with left held
                             {2, 11, 5, false},   // right down as well
                             {0, 11, 6, true},    // left up
                             {2, 11, 6, true},    // right up
                             {35, 12, 7, false},  // plain motion
                             {1, 12, 7, false}}), // middle: no bit
               {{1, 10, 5}, {1, 11, 5}, {3, 11, 5}, {2, 11, 6}, {0, 11, 6}, {0, 12, 7},
                {0, 12, 7}});
}

TEST(HostMouseReport, WheelIsIgnoredAndPositionsStayOnThePage) {
  PointerState state;
  // The wheel codes 64 and 65 add no event, so the one expected is the press, with 200, 60 clamped
  // to 80, 25.
  ExpectEvents(Apply(state, {{64, 3, 3, false}, {65, 3, 3, false}, {0, 200, 60, false}}),
               {{1, 80, 25}});
}

TEST(HostMouseReport, MotionWithoutButtonsClearsAReleaseNeverReported) {
  PointerState state;
  ExpectEvents(Apply(state, {{0, 5, 5, false}, {35, 6, 5, false}}), {{1, 5, 5}, {0, 6, 5}});
}

TEST(HostMouseReport, LibraryClickBecomesPressThenRelease) {
  PointerState state;
  std::vector<MouseEvent> out;
  // Library positions count from 0 and events from 1, so this one click at 9, 4 gives two events
  // at 10, 5.
  state.ApplyLibraryEvent(BUTTON1_CLICKED, 9, 4, out);
  state.ApplyLibraryEvent(BUTTON3_PRESSED, 0, 0, out);
  state.ApplyLibraryEvent(REPORT_MOUSE_POSITION, 20, 10, out);
  state.ApplyLibraryEvent(BUTTON3_RELEASED, 20, 10, out);
  ExpectEvents(out, {{1, 10, 5}, {0, 10, 5}, {2, 1, 1}, {2, 21, 11}, {0, 21, 11}});
}

}  // namespace
}  // namespace korvane::platform::host
