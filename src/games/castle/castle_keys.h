// Castle's keys, both ways: the play loop reads them, the solver writes its lines in them.
// "Q" takes the reserve's card, "A".."G" a pile's, "Z" names the bases; Ctrl+A .. Ctrl+G
// reverses its pile and counts as the pile's letter.
#pragma once
#include <string>

namespace korvane::games::castle {

inline constexpr char kReserveKey[] = "Q";
inline constexpr char kBasesKey[] = "Z";

// The letter of pile 1..7.
std::string PileKey(int pile);
// The pile a key names, 1..7, or 0.
int PileOfKey(const std::string& key);
// The key of a move's source: the reserve (kReserve) or pile 1..7.
std::string SourceKey(int source);
// The pile a Ctrl+letter key reverses, 1..7, or 0.
int ReversedPileOfKey(const std::string& key);

}  // namespace korvane::games::castle
