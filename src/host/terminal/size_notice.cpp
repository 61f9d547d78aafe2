/*
 * Lays out a centred message for a terminal that is too small, as lines with 0-based positions.
 * SizeNoticeFinalText turns that same layout into escape sequences that clear the screen, draw the
 * lines and leave the cursor below them.
 */
#include "host/terminal/size_notice.h"

#include <algorithm>

#include "pc/video_memory.h"

namespace korvane::platform::host {
namespace {

std::string Cup(int row0, int column0) {
  return "\033[" + std::to_string(row0 + 1) + ";" + std::to_string(column0 + 1) + "H";
}

}  // namespace

std::vector<NoticeLine> SizeNoticeLines(int rows, int columns) {
  const std::string first = "Korvane needs a terminal of at least " + std::to_string(kColumns) +
                            " x " + std::to_string(kRows);
  const std::string second =
      "this one is " + std::to_string(columns) + " x " + std::to_string(rows);
  std::vector<std::string> texts;
  // The 3 is the length of " - ".
  if (int(first.size() + 3 + second.size()) <= columns) {
    texts = {first + " - " + second};
  } else {
    texts = {first, second};
  }
  texts.push_back("");
  texts.push_back("Make the window larger, or its font smaller, to play.");
  texts.push_back("Esc or q leaves Korvane.");
  const int count = int(texts.size());
  const int top = std::max(0, (rows - count) / 2);
  std::vector<NoticeLine> lines;
  // With too few rows, the last lines are dropped.
  for (int k = 0; k < count && top + k < rows; ++k) {
    // Text wider than the terminal loses its right end and starts at column 0. At 60 columns the
    // 53-character line starts at column 3.
    const int width = std::min(int(texts[k].size()), std::max(columns, 0));
    lines.push_back(NoticeLine{top + k, std::max(0, (columns - width) / 2),
                               texts[k].substr(0, std::size_t(width))});
  }
  return lines;
}

std::string SizeNoticeFinalText(int rows, int columns) {
  std::string out = "\033[0m\033[H\033[2J";
  int next_row = 0;
  for (const NoticeLine& line : SizeNoticeLines(rows, columns)) {
    // The empty separator draws nothing, so it does not move next_row either.
    if (line.text.empty()) continue;
    out += Cup(line.row, line.column) + line.text;
    next_row = line.row + 1;
  }
  if (next_row < rows) return out + Cup(next_row, 0);
  return out + "\r\n";  // the notice reached the last line: the prompt goes under it
}

}  // namespace korvane::platform::host
