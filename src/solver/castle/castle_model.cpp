#include "solver/castle/castle_model.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cards/card.h"
#include "games/castle/castle_keys.h"
#include "solver/search/multiset_hash.h"

namespace korvane::solver {

using namespace games::castle;

namespace {

// The top card a pile would have after its reversal: its bottom card.
int BottomCard(const Castle& s, int pile) { return s.pile(pile).front(); }

// How near a table is to won, for the order of moves alone: 100 for each card on the bases, 15
// for each empty pile, 3 less for each card left in the reserve, and 20 less for each card
// that lies on a suit's next card. A move changes it by little that is quick to work out from
// where each card lies, so the moves of a table are weighed without playing them; a move that
// reverses a pile first is weighed as the reversal and then the play on the reversed pile.
// A card that lies on a card one rank higher and moves onto another such card changes no pile's
// top rank: it is weighed 30 less, as such moves can be made later as well (measured, deals
// are won in fewer tables so).
class Closeness {
 public:
  explicit Closeness(const Castle& s) : table_(s) {
    for (int p = 1; p <= kPiles; ++p)
      for (int i = 0; i < s.pile(p).size(); ++i) where_[s.pile(p)[i]] = Place{int8_t(p), int8_t(i)};
    for (int i = 0; i < s.reserve.size(); ++i) where_[s.reserve[i]] = Place{kReserve, int8_t(i)};
    for (int d = 1; d <= kBases; ++d) next_[d - 1] = s.base(d).full() ? 0 : s.base(d).back() + 1;
  }

  // The change a reversal of `pile` makes.
  int ReversalChange(int pile) const {
    const int n = table_.pile(pile).size();
    int change = 0;
    for (int next : next_)
      if (next != 0 && where_[next].source == pile)
        change -= 20 * (2 * where_[next].index - (n - 1));
    return change;
  }

  // The change a play makes, on the table as it is or with `reversed` (a pile, or 0) reversed.
  int PlayChange(const games::castle::Move& m, int reversed) const {
    const Castle& s = table_;
    const int from = m.from;
    const int card = reversed != 0 && from == reversed ? BottomCard(s, from) : TopCard(s, from);
    int change = 0;
    for (int next : next_) {
      if (next == 0 || next == card) continue;
      if (where_[next].source == from) change += 20;
      if (m.kind == MoveKind::kToPile && where_[next].source == m.to) change -= 20;
    }
    if (from == kReserve)
      change += 3;
    else if (s.pile(from).size() == 1)
      change += 15;
    if (m.kind == MoveKind::kToPile) {
      if (s.pile(m.to).empty()) return change - 15;
      return Loose(m.from, reversed) ? change - 30 : change;
    }
    change += 100;
    if (cards::Rank(card) < cards::kKing) change -= 20 * Above(card + 1, from, reversed);
    return change;
  }

 private:
  struct Place {
    int8_t source = -1;  // the reserve or pile 1..7; -1 on a base
    int8_t index = 0;    // from the bottom
  };
  // Whether the top card of pile `from` (its bottom card when `reversed`) lies on a card one
  // rank higher.
  bool Loose(int from, int reversed) const {
    if (from == kReserve) return false;
    const Pile& pile = table_.pile(from);
    const int n = pile.size();
    if (n < 2) return false;
    return from == reversed ? BuildsOn(pile[1], pile[0]) : BuildsOn(pile[n - 2], pile[n - 1]);
  }
  // The cards on `card` once the top card of `leaving` has gone.
  int Above(int card, int leaving, int reversed) const {
    const Place at = where_[card];
    if (at.source < 0) return 0;
    const int size = at.source == kReserve ? table_.reserve.size() : table_.pile(at.source).size();
    const int index = reversed != 0 && at.source == reversed ? size - 1 - at.index : at.index;
    return size - 1 - index - (at.source == leaving ? 1 : 0);
  }

  const Castle& table_;
  std::array<Place, 53> where_{};
  std::array<int, kBases> next_{};  // each suit's next card for its base; 0 when complete
};

// The moves that bring the table nearest to won first. Two kinds are never worth a branch, both
// by the pile symmetry (see Hash): a pile's last card onto an empty pile with the same reversal
// state only trades the two piles' cards, and a card onto an empty pile leads to the same table
// as onto the first empty pile with the same reversal state. (A pile reversed by the move holds
// two cards or more, so neither kind turns on its reversal.)
int Order(const Castle& s, const Closeness& weighed, const CastleModel::Move& m) {
  const games::castle::Move& play = m.play;
  if (play.kind == MoveKind::kToPile && s.pile(play.to).empty()) {
    if (play.from != kReserve && s.pile(play.from).size() == 1 &&
        s.is_reversed(play.from) == s.is_reversed(play.to))
      return -1;
    for (int p = 1; p < play.to; ++p)
      if (s.pile(p).empty() && s.is_reversed(p) == s.is_reversed(play.to)) return -1;
  }
  // A reversal can be made at any time later, and rarely must come soon: it is weighed 50 less
  // (measured: fewer tables than with the reversals tried after every other move).
  if (m.reverse == 0) return 100000 + weighed.PlayChange(play, 0);
  return 100000 - 50 + weighed.ReversalChange(m.reverse) + weighed.PlayChange(play, m.reverse);
}

}  // namespace

CastleModel::Moves CastleModel::LegalMoves(const State& s) {
  Moves moves;
  const Closeness weighed(s);
  auto add = [&](int reverse, const games::castle::Move& play) {
    Move m{int8_t(reverse), play};
    m.order = Order(s, weighed, m);
    moves.push_back(m);
  };
  for (int from = kReserve; from <= kPiles; ++from) {
    if (!HasCard(s, from)) continue;
    const int card = TopCard(s, from);
    if (FitsOnBase(s, card)) add(0, games::castle::Move::ToBase(from));
    for (int to = 1; to <= kPiles; ++to)
      if (to != from && FitsOnPile(s, to, card) && !s.pile(to).full())
        add(0, games::castle::Move::ToPile(from, to));
  }
  for (int p = 1; p <= kPiles; ++p) {
    if (s.is_reversed(p) || s.pile(p).size() < 2) continue;
    const int top = BottomCard(s, p);
    if (FitsOnBase(s, top)) add(p, games::castle::Move::ToBase(p));
    for (int to = 1; to <= kPiles; ++to)
      if (to != p && FitsOnPile(s, to, top) && !s.pile(to).full())
        add(p, games::castle::Move::ToPile(p, to));
    for (int from = kReserve; from <= kPiles; ++from)
      if (from != p && HasCard(s, from) && BuildsOn(top, TopCard(s, from)))
        add(p, games::castle::Move::ToPile(from, p));
  }
  return moves;
}

bool CastleModel::Apply(State& s, const Move& m) {
  if (m.reverse == 0) return games::castle::Apply(s, m.play);
  const bool touches = m.play.from == m.reverse ||
                       (m.play.kind == MoveKind::kToPile && m.play.to == m.reverse);
  if (!touches || !games::castle::Apply(s, games::castle::Move::Reverse(m.reverse))) return false;
  if (games::castle::Apply(s, m.play)) return true;
  // The play does not fit: the table as it was, the reversal unused.
  s.pile(m.reverse).reverse();
  s.reversed[m.reverse - 1] = false;
  return false;
}

namespace {

// A pile's cards eight at a time, and its length, after `seed` (which tells kinds of pile
// apart), mixed: the same value for the same cards, whatever lies past the top in the pile's
// room.
template <typename Cards>
uint64_t CardsHash(const Cards& pile, uint64_t seed) {
  const int n = pile.size();
  uint64_t h = seed;
  for (int i = 0; i < n; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, pile.begin() + i, std::size_t(std::min(8, n - i)));
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  return Mix(h + uint64_t(n));
}

}  // namespace

// Piles follow the same rules whatever their place: whether a card fits, what may leave and
// whether a reversal is left depend on a pile's cards and its reversal alone. So a table with
// two piles (each with its reversal) traded is won exactly when this one is: the piles are
// hashed as a multiset (see multiset_hash.h). The bases hold exactly the cards that are
// nowhere else.
uint64_t CastleModel::Hash(const State& s) {
  uint64_t piles = 0;
  for (int p = 1; p <= kPiles; ++p)
    piles += CardsHash(s.pile(p), s.is_reversed(p) ? 0x9E3779B97F4A7C15ull : 0xCBF29CE4ull);
  return piles ^ Mix(CardsHash(s.reserve, 1));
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
// so S' does.
//
// One rank further: c of rank r fits its base and every card of rank r - 2 is on its base.
// Then each card d of rank r - 1 still in play fits its base whenever it is on top (its base
// holds exactly the ranks up to r - 2), and no card can be laid on d. So in a winning line of S,
// each move that lays some such d on a pile can be made to d's base instead, leaving out d's
// later moves: the table stays the line's own with those cards taken out of play, as above, and
// the line still wins. In that line no card is ever laid on a card of rank r (only a card of
// rank r - 1 fits one), so by the proof above the line wins from S' too. Twos and threes are
// always safe: the aces start on their bases.
bool CastleModel::SafeMove(const State& s, Move& m) {
  auto safe = [&](int card) {
    if (!FitsOnBase(s, card)) return false;
    const int r = cards::Rank(card);
    for (const Base& base : s.bases)
      if (base.size() < r - 2) return false;
    return true;
  };
  for (int from = kReserve; from <= kPiles; ++from) {
    if (!HasCard(s, from) || !safe(TopCard(s, from))) continue;
    m = Move{0, games::castle::Move::ToBase(from)};
    return true;
  }
  return false;
}

std::string CastleModel::Keys(const Move& m) {
  // Ctrl+letter reverses the pile and counts as its letter: as the source when the card comes
  // from the reversed pile, as the destination when it goes onto it.
  auto pile = [&](int p) {
    return m.reverse != 0 && m.reverse == p ? "^" + SourceKey(p) : SourceKey(p);
  };
  switch (m.play.kind) {
    case MoveKind::kToBase: return pile(m.play.from) + kBasesKey;
    case MoveKind::kToPile: return pile(m.play.from) + pile(m.play.to);
    case MoveKind::kReverse: return "^" + SourceKey(m.play.from) + SourceKey(m.play.from);
  }
  return "";
}

}  // namespace korvane::solver
