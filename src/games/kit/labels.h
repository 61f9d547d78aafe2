// The games' labels: in the highlight colour at rest, bright white (lit) while the pile or place
// they name is the source of a move.
#pragma once
#include <string_view>

#include "screen/screen_context.h"

namespace korvane::games::kit {

enum class Lit { kNo, kYes };

int LabelAttr(const screen::ScreenContext& ctx, Lit lit);
void WriteLabel(screen::ScreenContext& ctx, std::string_view text, int row, int column,
                Lit lit = Lit::kNo);
// The same, each cell stored during a horizontal retrace (the games' pile letters).
void WriteLabelSynced(screen::ScreenContext& ctx, std::string_view text, int row, int column,
                      Lit lit = Lit::kNo);

}  // namespace korvane::games::kit
