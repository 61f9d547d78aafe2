/*
 * Translates between key strings and sources in both directions; the two switches of cases must
 * stay in step, so that a key made from a source leads back to it.
 */
#include "games/storehouse/storehouse_keys.h"

#include "games/kit/game_keys.h"

namespace korvane::games::storehouse {

std::string PileKey(int pile) { return kit::LetterKey('A', pile); }

int PileOfKey(const std::string& key) { return kit::LetterIndex(key, 'A', kPiles); }

std::string SourceKey(Source source) {
  switch (source.place) {
    case Place::kStorehouse: return kStorehouseKey;
    case Place::kPile: return PileKey(source.pile);
    case Place::kStock: return kStockKey;
    case Place::kDiscard: return kDiscardKey;
  }
  return "";
}

bool SourceOfKey(const std::string& key, Source& source) {
  // Pile numbers start at 1, so 0 can mean that the key names no pile.
  if (const int p = PileOfKey(key)) {
    source = Source{Place::kPile, int8_t(p)};
  } else if (key == kStorehouseKey) {
    source = Source{Place::kStorehouse};
  } else if (key == kStockKey) {
    source = Source{Place::kStock};
  } else if (key == kDiscardKey) {
    source = Source{Place::kDiscard};
  } else {
    // The caller's source is left untouched here.
    return false;
  }
  return true;
}

}  // namespace korvane::games::storehouse
