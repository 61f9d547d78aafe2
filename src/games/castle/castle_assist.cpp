/*
 * Plays the rest of a game out on a copy of the table to learn whether base moves alone win it,
 * and lights the label that a step's key names.
 */
#include "games/castle/castle_assist.h"

#include "games/castle/castle_keys.h"
#include "games/castle/castle_rules.h"

namespace korvane::games::castle {

std::string CastleFinishKeys(const Castle& table) {
  Castle t = table;
  std::string keys;
  for (bool moved = true; moved;) {
    moved = false;
    // A card played from a later source can let one from an earlier source fit, so the passes
    // repeat until one of them moves nothing.
    for (int from = kReserve; from <= kPiles; ++from) {
      while (Apply(t, Move::ToBase(from))) {
        keys += SourceKey(from) + kBasesKey;
        moved = true;
      }
    }
  }
  return t.Won() ? keys : "";
}

}  // namespace korvane::games::castle

namespace korvane::games::assist {

void AssistTraits<castle::CastleGame>::LightStep(castle::CastleGame& g, const std::string& key) {
  const bool reverses = key.size() == 2 && key[0] == '^';
  castle::WriteCastleLabel(g.ctx, reverses ? key.substr(1) : key, kit::Lit::kYes);
}

}  // namespace korvane::games::assist
