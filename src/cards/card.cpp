/*
 * Turns card codes into the suit character and rank text used to show them.
 */
#include "cards/card.h"

namespace korvane::cards {

char SuitSymbol(int card) {
  switch (SuitIndex(card)) {
    case kClubs: return '\x05';
    case kDiamonds: return '\x04';
    case kHearts: return '\x03';
    default: return '\x06';
  }
}

std::string RankText(int card) {
  // Card 36 has suit index 2 and rank 36 - 26 = 10, giving "10".
  switch (const int rank = Rank(card)) {
    case kAce: return "A";
    case kJack: return "J";
    case kQueen: return "Q";
    case kKing: return "K";
    default: return std::to_string(rank);
  }
}

}  // namespace korvane::cards
