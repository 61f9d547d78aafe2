/*
 * Writes each letter as its own text in column 80; from first_row 3, three letters take rows 3, 5
 * and 7.
 */
#include "cards/title.h"

#include "screen/attr.h"
#include "screen/direct_write.h"

namespace korvane::cards {

void ShowTitle(screen::ScreenContext& ctx, std::string_view title, int first_row) {
  for (std::size_t i = 0; i < title.size(); ++i)
    screen::WriteText(ctx, title.substr(i, 1), first_row + 2 * int(i), 80, screen::kTitleAttr, 0);
}

}  // namespace korvane::cards
