/*
 * Converts places to key strings and back. Column and reserve numbers start at 1, which frees 0 to
 * mean that a key names nothing.
 */
#include "games/nestor/nestor_keys.h"

#include "games/kit/game_keys.h"

namespace korvane::games::nestor {

std::string PlaceKey(const Place& place) {
  return place.kind == PlaceKind::kColumn ? kit::LetterKey('A', place.index)
                                          : kit::LetterKey('X', place.index);
}

int ColumnOfKey(const std::string& key) { return kit::LetterIndex(key, 'A', kColumns); }

bool PlaceOfKey(const std::string& key, Place& place) {
  // A result of 0 falls through to the reserve letters; when neither matches, place keeps its old
  // value.
  if (const int c = ColumnOfKey(key)) {
    place = Place::Column(c);
    return true;
  }
  if (const int r = kit::LetterIndex(key, 'X', kReserves)) {
    place = Place::Reserve(r);
    return true;
  }
  return false;
}

int ReversedColumnOfKey(const std::string& key) { return kit::CtrlLetterIndex(key, kColumns); }

}  // namespace korvane::games::nestor
