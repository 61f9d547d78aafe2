/*
 * Checks how terminal pointer reports turn into mouse events. Two parsers take a report one
 * character at a time after its prefix and hold a PointerReport once they answer kDone.
 * PointerState turns such reports, curses button masks, late keys and a lost focus into
 * MouseEvents, each with the buttons held and a 1-based position. It remembers buttons and pointer
 * position between calls, so the order of the reports in a list decides the outcome.
 */
#include "host/terminal/mouse_report.h"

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
  // An idle parser rejects whatever it is fed, so each text needs its own Start(); this also lets
  // one parser take several reports in turn.
  parser.Start();
  Step step = Step::kMore;
  for (char c : text) step = parser.Feed(char32_t(c));
  return step;
}

TEST(HostMouseReport, ParsesPressAndReleaseReports) {
  SgrReportParser parser;
  EXPECT_EQ(FeedAll(parser, "0;10;5M"), Step::kDone);
  EXPECT_EQ(parser.report(), (PointerReport{0, 10, 5, false}));
  EXPECT_FALSE(parser.active());
  // The final letter alone tells press from release: M gives false in the last field, m gives
  // true.
  EXPECT_EQ(FeedAll(parser, "2;112;26m"), Step::kDone);
  EXPECT_EQ(parser.report(), (PointerReport{2, 112, 26, true}));
}

TEST(HostMouseReport, RejectsWhatIsNotAReport) {
  // In turn: a field short, a foreign character, an empty first field, an empty middle one, a
  // field too many, no fields. FeedAll keeps only the last step, so a text refused early must
  // still end in kRejected.
  for (std::string_view text : {"0;10M", "0;1x", ";1;1M", "0;;1M", "0;1;2;3M", "M"}) {
    SgrReportParser parser;
    EXPECT_EQ(FeedAll(parser, text), Step::kRejected) << text;
    EXPECT_FALSE(parser.active()) << text;
  }
  SgrReportParser idle;
  EXPECT_EQ(idle.Feed(U'5'), Step::kRejected);  // only after the prefix
}

// Feeds the characters after "ESC [ M"; returns the last step.
Step FeedAll(X10ReportParser& parser, std::u32string_view text) {
  parser.Start();
  Step step = Step::kMore;
  for (char32_t c : text) step = parser.Feed(c);
  return step;
}

TEST(HostMouseReport, ParsesOlderFormReportsInBothEncodings) {
  // Each character carries its value plus 32: '*' is 42, so column 10, and '%' is 37, so row 5. In
  // the last case U+00C8 is 200 and U+0118 is 280, giving 168 and 248.
  const struct {
    std::u32string_view text;
    PointerReport expected;
  } cases[] = {
      {U" *%", {0, 10, 5, false}},           // left press
      {U"\"*%", {2, 10, 5, false}},          // right press
      {U"#*%", {3, 10, 5, true}},            // a release names no button
      {U"C+%", {35, 11, 5, false}},          // motion, no button
      {U"@+%", {32, 11, 5, false}},          // drag with left held
      {U"`!!", {64, 1, 1, false}},           // wheel
      {U" \u00c8\u0118", {0, 168, 248, false}},  // mode 1005: values past 95 as characters
  };
  for (const auto& c : cases) {
    X10ReportParser parser;
    EXPECT_EQ(FeedAll(parser, c.text), Step::kDone);
    EXPECT_EQ(parser.report(), c.expected);
    EXPECT_FALSE(parser.active());
  }
}

TEST(HostMouseReport, AControlCharacterBreaksAnOlderFormReportOff) {
  // Values start at the space, 32, so a control character can't be part of a report. The three
  // texts place one first, second and third.
  for (std::u32string_view text : {U"\x1b", U" \x1b", U" *\r"}) {
    X10ReportParser parser;
    EXPECT_EQ(FeedAll(parser, text), Step::kRejected);
    EXPECT_FALSE(parser.active());
  }
  // Two of the three characters leave the parser waiting, neither done nor rejected.
  X10ReportParser unfinished;
  EXPECT_EQ(FeedAll(unfinished, U" *"), Step::kMore);
  EXPECT_TRUE(unfinished.active());
  X10ReportParser idle;
  EXPECT_EQ(idle.Feed(U' '), Step::kRejected);  // only after the prefix
}

// Every report gets time 0, so the lost-release limit plays no part in tests that use this helper.
std::vector<MouseEvent> Apply(PointerState& state, std::initializer_list<PointerReport> reports) {
  std::vector<MouseEvent> out;
  for (const PointerReport& r : reports) state.Apply(r, 0, out);
  return out;
}

void ExpectEvents(const std::vector<MouseEvent>& got, const std::vector<MouseEvent>& want) {
  // A wrong count ends this helper before the loop can index past the end of a shorter list; the
  // calling test still goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].buttons, want[i].buttons) << "event " << i;
    EXPECT_EQ(got[i].column, want[i].column) << "event " << i;
    EXPECT_EQ(got[i].row, want[i].row) << "event " << i;
  }
}

TEST(HostMouseReport, ButtonBitsFollowPressesAndReleases) {
  PointerState state;
  // Left is bit 1 and right is bit 2, so both held give 3, and letting left go leaves 2. Adding 32
  // to a code marks motion: 32 is a left drag, 35 is motion with no button. The middle press still
  // makes an event, with the mask unchanged.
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
  // Codes 64 and 65 add no event at all, so the single result comes from the press, whose 200,60
  // is limited to 80,25.
  ExpectEvents(Apply(state, {{64, 3, 3, false}, {65, 3, 3, false}, {0, 200, 60, false}}),
               {{1, 80, 25}});
}

TEST(HostMouseReport, MotionWithoutButtonsClearsAReleaseNeverReported) {
  PointerState state;
  // Code 35 says that no button is down, so it clears the left bit though no release came.
  ExpectEvents(Apply(state, {{0, 5, 5, false}, {35, 6, 5, false}}), {{1, 5, 5}, {0, 6, 5}});
}

TEST(HostMouseReport, AReleaseNamingNoButtonLetsGoOfAll) {
  PointerState state;
  // The mask grows from 1 to 3, then code 3 with the release flag drops both bits in one event, at
  // the release's own position.
  ExpectEvents(Apply(state, {{0, 4, 4, false}, {2, 4, 4, false}, {3, 6, 7, true}}),
               {{1, 4, 4}, {3, 4, 4}, {0, 6, 7}});
}

TEST(HostMouseReport, ALostFocusLetsTheHeldButtonsGoWhereThePointerWasLastSeen) {
  PointerState state;
  std::vector<MouseEvent> out;
  state.ReleaseAll(out);  // nothing held: nothing to report
  state.Apply({0, 200, 7, false}, 0, out);
  state.Apply({32, 9, 8, false}, 0, out);
  // The first call reports mask 0 at 9,8, the place of the last drag; the second finds nothing
  // held and adds no event.
  state.ReleaseAll(out);
  state.ReleaseAll(out);
  ExpectEvents(out, {{1, 80, 7}, {1, 9, 8}, {0, 9, 8}});
  EXPECT_EQ(state.buttons(), 0);
}

// A key long enough after the last report of a held button is taken as the sign that its
// release was lost; a report of any kind while it is held starts the time again.
TEST(HostMouseReport, AKeyLongAfterThePressLetsTheButtonGo) {
  // The limit itself counts as late: after a press at 1000, a key at 1000 + kLostReleaseMs lets
  // go, one millisecond sooner does not. In the dragged case the time runs from 1500, so the key
  // comes only kLostReleaseMs - 1499 after it.
  const struct {
    const char* what;
    std::vector<std::pair<PointerReport, int64_t>> reports;
    int64_t key_at;
    std::vector<MouseEvent> expected_after_reports;
  } cases[] = {
      {"held, key soon after", {{{0, 5, 5, false}, 1000}}, 1000 + kLostReleaseMs - 1, {}},
      {"held, key after the limit", {{{0, 5, 5, false}, 1000}}, 1000 + kLostReleaseMs,
       {{0, 5, 5}}},
      {"dragged since", {{{0, 5, 5, false}, 0}, {{32, 6, 5, false}, 1500}}, kLostReleaseMs + 1,
       {}},
      {"let go", {{{0, 5, 5, false}, 0}, {{0, 5, 5, true}, 10}}, 10 * kLostReleaseMs, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PointerState state;
    std::vector<MouseEvent> out;
    for (const auto& [report, at] : c.reports) state.Apply(report, at, out);
    // Drops the events of the reports themselves, so that only what the key causes is compared.
    out.clear();
    state.KeyArrived(c.key_at, out);
    ExpectEvents(out, c.expected_after_reports);
  }
}

TEST(HostMouseReport, LibraryClickBecomesPressThenRelease) {
  PointerState state;
  std::vector<MouseEvent> out;
  // Library positions count from 0, so 9,4 becomes 10,5. One click mask yields two events at the
  // same place, and the later position report keeps the right button's bit until its release.
  state.ApplyLibraryEvent(BUTTON1_CLICKED, 9, 4, 0, out);
  state.ApplyLibraryEvent(BUTTON3_PRESSED, 0, 0, 0, out);
  state.ApplyLibraryEvent(REPORT_MOUSE_POSITION, 20, 10, 0, out);
  state.ApplyLibraryEvent(BUTTON3_RELEASED, 20, 10, 0, out);
  ExpectEvents(out, {{1, 10, 5}, {0, 10, 5}, {2, 1, 1}, {2, 21, 11}, {0, 21, 11}});
}

}  // namespace
}  // namespace korvane::platform::host
