/*
 * Writes game labels through two writers that share LabelAttr, so plain and synced labels get the
 * same colours: a fixed one when lit, the context's current highlight colour at rest.
 */
#include "games/kit/labels.h"

#include "screen/attr.h"
#include "screen/direct_write.h"

namespace korvane::games::kit {

int LabelAttr(const screen::ScreenContext& ctx, Lit lit) {
  return lit == Lit::kYes ? screen::kLitLabelAttr : ctx.colours.highlight;
}

void WriteLabel(screen::ScreenContext& ctx, std::string_view text, int row, int column, Lit lit) {
  screen::WriteText(ctx, text, row, column, LabelAttr(ctx, lit), 0);
}

void WriteLabelSynced(screen::ScreenContext& ctx, std::string_view text, int row, int column,
                      Lit lit) {
  screen::WriteTextSynced(ctx, text, row, column, LabelAttr(ctx, lit), 0);
}

}  // namespace korvane::games::kit
