// The index a card's box shows, as the drawing writes it: rank then suit at its top-left
// cell, suit then rank at its bottom-right corner.
#pragma once
#include <string>

#include "cards/card.h"

namespace korvane::testing {

inline std::string Index(int card) { return cards::RankText(card) + cards::SuitSymbol(card); }
inline std::string CornerIndex(int card) {
  return cards::SuitSymbol(card) + cards::RankText(card);
}

}  // namespace korvane::testing
