/*
 * Lights the label of the place a hint key names, and plays a copy of the table down pair by pair
 * to collect the keys that clear it.
 */
#include "games/nestor/nestor_assist.h"

#include <algorithm>

#include "games/kit/labels.h"
#include "games/nestor/nestor_keys.h"

namespace korvane::games::assist {

using nestor::Place;

void AssistTraits<nestor::NestorGame>::LightStep(Game& g, const std::string& key) {
  // "^C" is cut to "C", so a reversal lights its column's letter.
  const std::string letter = key.size() == 2 && key[0] == '^' ? key.substr(1) : key;
  Place place;
  if (nestor::PlaceOfKey(letter, place))
    nestor::WriteNestorPlaceLabel(g.ctx, place, kit::Lit::kYes);
}

std::string AssistTraits<nestor::NestorGame>::FinishKeys(const Table& table) {
  Table left = table;
  std::string keys;
  // The loop ends because each pair applied takes two cards off the copy.
  for (;;) {
    const nestor::Moves moves = nestor::LegalMoves(left);
    const auto pair = std::find_if(moves.begin(), moves.end(), [](const nestor::Move& m) {
      return m.kind == nestor::MoveKind::kPair;
    });
    if (pair == moves.end()) break;
    nestor::Apply(left, *pair);
    keys += Model::Keys(*pair);
  }
  return left.Won() ? keys : "";
}

}  // namespace korvane::games::assist
