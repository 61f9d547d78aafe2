#include "solver/klondike_model.h"

#include "cards/card.h"
#include "games/kit/game_keys.h"

namespace korvane::solver {
namespace {

using namespace games::klondike;

// The pile a move takes its run from; none for the stock and the discard pile.
const TableauPile* SourcePile(const Klondike& s, const Move& m) {
  return m.from == From::kPile ? &s.pile(m.from_pile) : nullptr;
}

int BaseHeight(const Klondike& s, int suit_index) { return s.bases[suit_index].size(); }

}  // namespace

int KlondikeModel::Priority(const State& s, const Move& m) {
  const TableauPile* from = SourcePile(s, m);
  if (m.to == To::kBases) {
    // A base move that turns a card up first, then the others.
    return from && from->face_up == 1 && from->face_down() > 0 ? 100 : 90;
  }
  if (m.to == To::kDiscard) return 10;  // the stock's turn: the one pass goes on
  if (!from) return 50;                  // the discard pile's card onto a pile
  if (from->face_down() > 0) return 60 + from->face_down();  // turns a card up, deepest first
  // The whole pile moves and leaves it empty. When the run starts with a king and goes to an
  // empty pile, the table afterwards is the one before with two piles trading places; all
  // seven piles follow the same rules, so that table wins exactly when this one does: never
  // worth a branch.
  if (s.pile(m.to_pile).empty()) return -1;
  return 20;
}

// A card of rank r on the tableau or the discard pile is needed there only as a place for a
// card of rank r - 1 of the other colour; when both those cards are on their bases (bases
// only ever grow, nothing leaves them) it never is. Moving it to its base then keeps a winnable
// table winnable. Proof: take a winning line from the table S; play it from S' (S with the card
// c on its base), leaving out the moves of c. Through the line S' stays S with c taken out of
// play: c lies at an end of its pile or within the discard pile (nothing may be built on it),
// so every other move sees the same top cards and the same run bottoms in S' (a run that ends
// with c moves without it; a run of c alone moved to another pile is a move of c, and S' has
// turned the card under it up already); the bases of S' are those of S plus c, so each base
// move of S still fits; and S ends won, so S' does.
bool KlondikeModel::SafeMove(const State& s, Move& m) {
  auto safe = [&](int card) {
    if (!FitsOnBase(s, card)) return false;
    const int r = cards::Rank(card);
    for (int suit = 0; suit < kBases; ++suit)
      if (cards::DifferentColours(card, suit * cards::kRanksPerSuit + 1) &&
          BaseHeight(s, suit) < r - 1)
        return false;
    return true;
  };
  for (int p = 1; p <= kPiles; ++p) {
    if (s.pile(p).empty() || !safe(s.pile(p).last())) continue;
    m = Move::ToBases(Source{From::kPile, p});
    return true;
  }
  if (!s.discard.empty() && safe(s.discard.back())) {
    m = Move::ToBases(Source{From::kDiscard});
    return true;
  }
  return false;
}

std::string KlondikeModel::Keys(const Move& m) {
  auto destination = [&] {
    return m.to == To::kBases ? std::string("Z") : games::kit::LetterKey('A', m.to_pile);
  };
  switch (m.from) {
    case From::kStock: return "QX";
    case From::kDiscard: return "X" + destination();
    case From::kPile: return games::kit::LetterKey('A', m.from_pile) + destination();
  }
  return "";
}

}  // namespace korvane::solver
