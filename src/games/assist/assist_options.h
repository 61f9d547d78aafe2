// What the player turned on for a run: the assist keys (undo, redo, hint, finishing by
// itself, a question before a deal is given up) and, with them, dealing only winnable deals.
// Off, every game plays exactly as it always has.
#pragma once

namespace korvane::games::assist {

struct AssistOptions {
  bool on = false;
  bool winnable_deals = false;  // counts only while `on`

  bool DealsWinnable() const { return on && winnable_deals; }
  bool operator==(const AssistOptions&) const = default;
};

}  // namespace korvane::games::assist
