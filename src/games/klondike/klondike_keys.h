// Klondike's keys, both ways: the play loop reads them, the solver writes its lines in them.
// "Q" turns the stock's card, "X" names the discard pile, "Z" the bases, "A".."G" the piles.
#pragma once
#include <string>

namespace korvane::games::klondike {

inline constexpr char kStockKey[] = "Q";
inline constexpr char kDiscardKey[] = "X";
inline constexpr char kBasesKey[] = "Z";

// The letter of pile 1..7.
std::string PileKey(int pile);
// The pile a key names, 1..7, or 0.
int PileOfKey(const std::string& key);

}  // namespace korvane::games::klondike
