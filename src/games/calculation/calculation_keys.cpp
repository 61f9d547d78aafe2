/*
 * Translates between key strings and pile or foundation numbers, giving the shared letter helpers
 * the same first letter in both directions so that the two agree.
 */
#include "games/calculation/calculation_keys.h"

#include "games/calculation/calculation_rules.h"
#include "games/kit/game_keys.h"

namespace korvane::games::calculation {

std::string PileKey(int pile) { return kit::LetterKey('A', pile); }

int PileOfKey(const std::string& key) { return kit::LetterIndex(key, 'A', kPiles); }

std::string FoundationKey(int foundation) { return kit::LetterKey('W', foundation); }

int FoundationOfKey(const std::string& key) { return kit::LetterIndex(key, 'W', kFoundations); }

// Any source other than kStock is taken as a pile number.
std::string SourceKey(int source) { return source == kStock ? kStockKey : PileKey(source); }

int ReversedPileOfKey(const std::string& key) { return kit::CtrlLetterIndex(key, kPiles); }

}  // namespace korvane::games::calculation
