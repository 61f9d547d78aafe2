// The end of a game whose every card reached the bases: it scores the whole deck.
#pragma once
#include "cards/card.h"

namespace korvane::games::kit {

// True when `table` is won, with `score` then set to the whole deck.
template <typename Table>
bool ScoreIfWon(const Table& table, int& score) {
  if (!table.Won()) return false;
  score = cards::kCardsInDeck;
  return true;
}

}  // namespace korvane::games::kit
