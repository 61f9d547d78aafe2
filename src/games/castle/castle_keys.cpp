/*
 * Turns pile and source numbers into key texts and back, leaving the letter arithmetic to the
 * kit's helpers.
 */
#include "games/castle/castle_keys.h"

#include "games/castle/castle_rules.h"
#include "games/kit/game_keys.h"

namespace korvane::games::castle {

std::string PileKey(int pile) { return kit::LetterKey('A', pile); }

// The 0 for "no pile" equals kReserve, so test for it before using the result as a source.
int PileOfKey(const std::string& key) { return kit::LetterIndex(key, 'A', kPiles); }

std::string SourceKey(int source) { return source == kReserve ? kReserveKey : PileKey(source); }

int ReversedPileOfKey(const std::string& key) { return kit::CtrlLetterIndex(key, kPiles); }

}  // namespace korvane::games::castle
