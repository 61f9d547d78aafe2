#include "solver/castle_model.h"

#include "cards/card.h"
#include "games/kit/game_keys.h"

namespace korvane::solver {
namespace {

using namespace games::castle;

int CardsOf(const Castle& s, int source) {
  return source == kReserve ? s.reserve.size() : s.pile(source).size();
}

}  // namespace

int CastleModel::Priority(const State& s, const Move& m) {
  switch (m.kind) {
    case MoveKind::kToBase: return m.from == kReserve ? 100 : 90;
    case MoveKind::kReverse: return 5;
    case MoveKind::kToPile: break;
  }
  const bool onto_empty = s.pile(m.to).empty();
  if (m.from == kReserve) return onto_empty ? 40 : 80;  // the reserve only ever shrinks
  const int left = CardsOf(s, m.from) - 1;
  // The last card of a pile onto an empty pile: the table afterwards is this one with the two
  // piles' cards traded. When both reversals are in the same state the piles are alike in
  // every rule, so that table wins exactly when this one does: never worth a branch.
  if (onto_empty && left == 0 && s.is_reversed(m.from) == s.is_reversed(m.to)) return -1;
  if (onto_empty) return 30;
  return left == 0 ? 70 : 60 - left;  // shorter piles are nearer to empty
}

// Piles build down by rank whatever the suit, so a card of rank r is needed on the tableau
// only as a place for some card of rank r - 1. When all four of those are on their bases
// (nothing leaves a base), it never is, and moving it to its base keeps a winnable table
// winnable. Proof: play a winning line of the table S from S' (S with c on its base), leaving
// out the moves of c. S' stays S with c taken out of play: no card can be laid on c, so while
// c lies in a pile it is its top card, or (after a reversal) lies under cards that were under
// it; the top card of every source other than c is the same in both, a pile holding c alone in
// S is empty in S' (no move of S lays a card on c, so no move needs it), a reversal of S turns
// the same pile in S' with c left out, and the bases of S' are those of S plus c. S ends won,
// so S' does. Twos are always safe: the aces start on their bases.
bool CastleModel::SafeMove(const State& s, Move& m) {
  auto safe = [&](int card) {
    if (!FitsOnBase(s, card)) return false;
    const int r = cards::Rank(card);
    for (const Base& base : s.bases)
      if (base.size() < r - 1) return false;
    return true;
  };
  for (int from = kReserve; from <= kPiles; ++from) {
    if (!HasCard(s, from) || !safe(TopCard(s, from))) continue;
    m = Move::ToBase(from);
    return true;
  }
  return false;
}

std::string CastleModel::Keys(const Move& m) {
  auto source = [](int from) {
    return from == kReserve ? std::string("Q") : games::kit::LetterKey('A', from);
  };
  switch (m.kind) {
    case MoveKind::kToBase: return source(m.from) + "Z";
    case MoveKind::kToPile: return source(m.from) + games::kit::LetterKey('A', m.to);
    case MoveKind::kReverse: return "^" + source(m.from) + source(m.from);
  }
  return "";
}

}  // namespace korvane::solver
