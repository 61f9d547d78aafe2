#include "host/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::platform::host {
namespace {

TEST(HostSizeNotice, TheLinesAreCentredAndFitTheTerminal) {
  const struct {
    int rows, columns;
    std::vector<NoticeLine> expected;
  } cases[] = {
      {24, 80,
       {{10, 7, "Korvane needs a terminal of at least 80 x 25 - this one is 80 x 24"},
        {11, 40, ""},
        {12, 13, "Make the window larger, or its font smaller, to play."},
        {13, 28, "Esc or q leaves Korvane."}}},
      {20, 50,
       {{7, 3, "Korvane needs a terminal of at least 80 x 25"},
        {8, 15, "this one is 50 x 20"},
        {9, 25, ""},
        {10, 0, "Make the window larger, or its font smaller, to pl"},
        {11, 13, "Esc or q leaves Korvane."}}},
      {2, 80,
       {{0, 7, "Korvane needs a terminal of at least 80 x 25 - this one is 80 x 2"},
        {1, 40, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    const std::vector<NoticeLine> lines = SizeNoticeLines(c.rows, c.columns);
    ASSERT_EQ(lines.size(), c.expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].row, c.expected[i].row) << i;
      EXPECT_EQ(lines[i].column, c.expected[i].column) << i;
      EXPECT_EQ(lines[i].text, c.expected[i].text) << i;
    }
  }
}

// The last screen of a run left from the notice is the notice where it stood, with the
// cursor under it: nothing goes below the terminal's last row, so nothing scrolls.
TEST(HostSizeNotice, TheFinalTextIsTheNoticeWhereItStood) {
  EXPECT_EQ(SizeNoticeFinalText(24, 80),
            "\033[0m\033[H\033[2J"
            "\033[11;8HKorvane needs a terminal of at least 80 x 25 - this one is 80 x 24"
            "\033[13;14HMake the window larger, or its font smaller, to play."
            "\033[14;29HEsc or q leaves Korvane."
            "\033[15;1H");
  // Filling the terminal to its last row, the prompt goes under it.
  EXPECT_EQ(SizeNoticeFinalText(1, 80),
            "\033[0m\033[H\033[2J"
            "\033[1;8HKorvane needs a terminal of at least 80 x 25 - this one is 80 x 1\r\n");
}

}  // namespace
}  // namespace korvane::platform::host
