// Calculation's keys, both ways: the play loop reads them, the solver writes its lines in them.
// "Q" turns the stock's card, "A".."C" name the discard piles, "W".."Z" the foundations;
// Ctrl+A .. Ctrl+C turns its pile over and counts as the pile's letter.
#pragma once
#include <string>

namespace korvane::games::calculation {

inline constexpr char kStockKey[] = "Q";

// The letter of discard pile 1..3.
std::string PileKey(int pile);
// The discard pile a key names, 1..3, or 0.
int PileOfKey(const std::string& key);
// The letter of foundation 1..4.
std::string FoundationKey(int foundation);
// The foundation a key names, 1..4, or 0.
int FoundationOfKey(const std::string& key);
// The key of a move's source: the stock (kStock) or discard pile 1..3.
std::string SourceKey(int source);
// The discard pile a Ctrl+letter key turns over, 1..3, or 0.
int ReversedPileOfKey(const std::string& key);

}  // namespace korvane::games::calculation
