/*
 * Turns pile numbers into letters and back, counting both ways from 'A' so the two agree.
 */
#include "games/klondike/klondike_keys.h"

#include "games/kit/game_keys.h"
#include "games/klondike/klondike_rules.h"

namespace korvane::games::klondike {

std::string PileKey(int pile) { return kit::LetterKey('A', pile); }

int PileOfKey(const std::string& key) { return kit::LetterIndex(key, 'A', kPiles); }

}  // namespace korvane::games::klondike
