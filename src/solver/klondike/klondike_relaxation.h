// Klondike with every rule dropped but what must happen before what: when some card cannot
// reach its base even there, no line of the real game wins (the terms and the proof are in
// the source).
#pragma once
#include "games/klondike/klondike_rules.h"

namespace korvane::solver::klondike {

// False when some card can provably never reach its base, whatever is played: the stock's
// single pass included.
bool AllReachTheirBases(const games::klondike::Klondike& s);

}  // namespace korvane::solver::klondike
