// Storehouse's keys, both ways: the play loop reads them, the solver writes its lines in them.
// "S" takes the storehouse's card, "A".."D" a pile's, "Q" the stock's, "X" the discard pile's;
// "Z" names the bases.
#pragma once
#include <string>

#include "games/storehouse/storehouse_rules.h"

namespace korvane::games::storehouse {

inline constexpr char kStorehouseKey[] = "S";
inline constexpr char kStockKey[] = "Q";
inline constexpr char kDiscardKey[] = "X";
inline constexpr char kBasesKey[] = "Z";

// The letter of pile 1..4.
std::string PileKey(int pile);
// The pile a key names, 1..4, or 0.
int PileOfKey(const std::string& key);

// The key that takes a source's card.
std::string SourceKey(Source source);
// The source a first key names; false for any other key.
bool SourceOfKey(const std::string& key, Source& source);

}  // namespace korvane::games::storehouse
