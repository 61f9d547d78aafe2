// The notice a terminal smaller than the page shows instead of it, laid out for the
// terminal's size: the lines of text and where each goes.
#pragma once
#include <string>
#include <vector>

namespace korvane::platform::host {

struct NoticeLine {
  int row = 0;  // 0-based
  int column = 0;
  std::string text;  // cut to the terminal's width
};

// The lines that fit a terminal of rows x columns, centred.
std::vector<NoticeLine> SizeNoticeLines(int rows, int columns);

// The notice as the last screen of a run on the user's normal screen, as the terminal showed
// it (the page itself would not fit and would scroll): clear, the lines, the cursor at the
// start of the line after them.
std::string SizeNoticeFinalText(int rows, int columns);

}  // namespace korvane::platform::host
