// Nestor's keys, both ways: the play loop reads them, the solver writes its lines in them.
// "A".."G" name the columns' top cards, "X".."Z" the reserve cards; Ctrl+A .. Ctrl+G reverses
// its column and counts as the column's letter.
#pragma once
#include <string>

#include "games/nestor/nestor_rules.h"

namespace korvane::games::nestor {

// The letter of a place: "A".."G" a column, "X".."Z" a reserve place.
std::string PlaceKey(const Place& place);
// The column a key names, 1..7, or 0.
int ColumnOfKey(const std::string& key);
// The place a key names; false for any other key.
bool PlaceOfKey(const std::string& key, Place& place);
// The column a Ctrl+letter key reverses, 1..7, or 0.
int ReversedColumnOfKey(const std::string& key);

}  // namespace korvane::games::nestor
