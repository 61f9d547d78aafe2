#include "solver/klondike_model.h"

#include <array>
#include <span>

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

KlondikeModel::Moves KlondikeModel::LegalMoves(const State& s) {
  Moves moves;
  for (const games::klondike::Move& m : games::klondike::LegalMoves(s))
    if (m.from != From::kStock) moves.push_back(Move{0, m});
  const Source discard{From::kDiscard};
  for (int turns = 1; turns <= s.stock.size(); ++turns) {
    const int card = s.stock[s.stock.size() - turns];
    if (FitsOnBase(s, card)) moves.push_back(Move{int8_t(turns), games::klondike::Move::ToBases(discard)});
    for (int n = 1; n <= kPiles; ++n)
      if (FitsOnPile(s, n, card, card))
        moves.push_back(Move{int8_t(turns), games::klondike::Move::ToPile(discard, n)});
  }
  return moves;
}

bool KlondikeModel::Apply(State& s, const Move& m) {
  for (int i = 0; i < m.turns; ++i)
    if (!MoveStockToDiscard(s)) return false;
  return games::klondike::Apply(s, m.play);
}

int KlondikeModel::Priority(const State& s, const Move& macro) {
  const games::klondike::Move& m = macro.play;
  if (macro.turns > 0) return (m.to == To::kBases ? 45 : 35) - macro.turns;
  const TableauPile* from = SourcePile(s, m);
  if (m.to == To::kBases) {
    // A base move that turns a card up first, then the others.
    return from && from->face_up == 1 && from->face_down() > 0 ? 100 : 90;
  }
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
    m = Move{0, games::klondike::Move::ToBases(Source{From::kPile, p})};
    return true;
  }
  if (!s.discard.empty() && safe(s.discard.back())) {
    m = Move{0, games::klondike::Move::ToBases(Source{From::kDiscard})};
    return true;
  }
  return false;
}

// A card y that lies over a lower card x of its own suit (on the discard pile, or in a pile
// where y is face down or leads the face-up run) must leave its place before x does, and
// cannot go to its base before x: it has to go onto another pile, so onto a card of the next
// rank and the other colour (or, a king, into an empty pile). When both those cards are on
// their bases (they never leave) or lie under y in the same place (they cannot come out before
// y leaves), y can never move, x is never freed and the table is lost.
bool KlondikeModel::Hopeless(const State& s) {
  // Where each card lies: which pile (0 the discard pile) and how deep (0 = bottom).
  std::array<int8_t, 53> place{}, depth{};
  place.fill(-1);
  for (int i = 0; i < s.discard.size(); ++i) {
    place[s.discard[i]] = 0;
    depth[s.discard[i]] = int8_t(i);
  }
  for (int p = 1; p <= kPiles; ++p)
    for (int i = 0; i < s.pile(p).size(); ++i) {
      place[s.pile(p).cards[i]] = int8_t(p);
      depth[s.pile(p).cards[i]] = int8_t(i);
    }
  auto stuck = [&](int y) {
    const int r = cards::Rank(y);
    if (r == cards::kKing) return false;
    for (int suit = 0; suit < kBases; ++suit) {
      const int parent = suit * cards::kRanksPerSuit + r + 1;
      if (!cards::DifferentColours(parent, y)) continue;
      const bool on_base = s.bases[suit].size() >= r + 1;
      const bool under = place[parent] == place[y] && depth[parent] < depth[y];
      if (!on_base && !under) return false;
    }
    return true;
  };
  auto over_lower_of_suit = [&](auto cards_below, int y) {
    for (int x : cards_below)
      if (cards::SuitIndex(x) == cards::SuitIndex(y) && cards::Rank(x) < cards::Rank(y))
        return true;
    return false;
  };
  for (int i = 1; i < s.discard.size(); ++i) {
    const int y = s.discard[i];
    const auto below = std::span<const int8_t>(s.discard.begin(), std::size_t(i));
    if (over_lower_of_suit(below, y) && stuck(y)) return true;
  }
  for (const TableauPile& pile : s.piles) {
    for (int i = 1; i <= pile.face_down() && i < pile.size(); ++i) {
      const int y = pile.cards[i];
      const auto below = std::span<const int8_t>(pile.cards.begin(), std::size_t(i));
      if (over_lower_of_suit(below, y) && stuck(y)) return true;
    }
  }
  return false;
}

std::string KlondikeModel::Keys(const Move& macro) {
  std::string keys;
  for (int i = 0; i < macro.turns; ++i) keys += "QX";
  const games::klondike::Move& m = macro.play;
  auto destination = [&] {
    return m.to == To::kBases ? std::string("Z") : games::kit::LetterKey('A', m.to_pile);
  };
  switch (m.from) {
    case From::kStock: return keys + "QX";
    case From::kDiscard: return keys + "X" + destination();
    case From::kPile: return keys + games::kit::LetterKey('A', m.from_pile) + destination();
  }
  return keys;
}

}  // namespace korvane::solver
