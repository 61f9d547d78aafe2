#include "solver/castle_model.h"

#include <algorithm>
#include <array>
#include <optional>

#include "cards/card.h"
#include "games/kit/game_keys.h"
#include "solver/multiset_hash.h"

namespace korvane::solver {

using namespace games::castle;

// Piles follow the same rules whatever their place: whether a card fits, what may leave and
// whether a reversal is left depend on a pile's cards and its reversal alone. So a table with
// two piles (each with its reversal) traded is won exactly when this one is: the piles are
// hashed as a multiset. The bases hold exactly the cards that are nowhere else.
uint64_t CastleModel::Hash(const State& s) {
  uint64_t piles = 0;
  for (int p = 1; p <= kPiles; ++p)
    piles += PileHash(s.pile(p), s.is_reversed(p) ? 0x9E3779B97F4A7C15ull : 0xCBF29CE4ull);
  return piles ^ Mix(PileHash(s.reserve, 1));
}

namespace {

// How near a table is to won, for the order of moves alone: 100 for each card on the bases, 15
// for each empty pile, 3 less for each card left in the reserve, and 20 less for each card
// that lies on a suit's next card. A move changes it by little that is quick to work out from
// where each card lies, so the moves of a table are weighed without playing them.
class Closeness {
 public:
  explicit Closeness(const Castle& s) : table_(s) {
    for (int p = 1; p <= kPiles; ++p)
      for (int i = 0; i < s.pile(p).size(); ++i) where_[s.pile(p)[i]] = Place{int8_t(p), int8_t(i)};
    for (int i = 0; i < s.reserve.size(); ++i) where_[s.reserve[i]] = Place{kReserve, int8_t(i)};
    for (int d = 1; d <= kBases; ++d) next_[d - 1] = s.base(d).full() ? 0 : s.base(d).back() + 1;
  }

  const Castle& table() const { return table_; }

  int Change(const Move& m) const {
    const Castle& s = table_;
    const int from = m.from;
    const int card = m.kind == MoveKind::kReverse ? 0 : TopCard(s, from);
    int change = 0;
    if (m.kind == MoveKind::kReverse) {
      const int n = s.pile(from).size();
      for (int next : next_)
        if (next != 0 && where_[next].source == from)
          change -= 20 * (2 * where_[next].index - (n - 1));
      return change;
    }
    for (int next : next_) {
      if (next == 0 || next == card) continue;
      if (where_[next].source == from) change += 20;
      if (m.kind == MoveKind::kToPile && where_[next].source == m.to) change -= 20;
    }
    if (from == kReserve)
      change += 3;
    else if (s.pile(from).size() == 1)
      change += 15;
    if (m.kind == MoveKind::kToPile) return s.pile(m.to).empty() ? change - 15 : change;
    change += 100;
    if (cards::Rank(card) < cards::kKing) change -= 20 * Above(card + 1, from);
    return change;
  }

 private:
  struct Place {
    int8_t source = -1;  // the reserve or pile 1..7; -1 on a base
    int8_t index = 0;    // from the bottom
  };
  // The cards on `card` once the top card of `leaving` has gone.
  int Above(int card, int leaving) const {
    const Place at = where_[card];
    const int size = at.source == kReserve ? table_.reserve.size() : table_.pile(at.source).size();
    return size - 1 - at.index - (at.source == leaving ? 1 : 0);
  }

  Castle table_;
  std::array<Place, 53> where_{};
  std::array<int, kBases> next_{};  // each suit's next card for its base; 0 when complete
};

}  // namespace

// The moves that bring the table nearest to won first, the reversals last. Two kinds are never
// worth a branch, both by the pile symmetry (see Hash): a pile's last card onto an empty pile with
// the same reversal state only trades the two piles' cards, and a card onto an empty pile leads to
// the same table as onto the first empty pile with the same reversal state.
int CastleModel::Priority(const State& s, const Move& m) {
  if (m.kind == MoveKind::kToPile && s.pile(m.to).empty()) {
    if (m.from != kReserve && s.pile(m.from).size() == 1 &&
        s.is_reversed(m.from) == s.is_reversed(m.to))
      return -1;
    for (int p = 1; p < m.to; ++p)
      if (s.pile(p).empty() && s.is_reversed(p) == s.is_reversed(m.to)) return -1;
  }
  // The search weighs all the moves of one table in a row: what the table tells is kept for
  // them (compared whole, so another table never borrows it).
  thread_local std::optional<Closeness> weighed;
  if (!weighed || !(weighed->table() == s)) weighed.emplace(s);
  const int change = weighed->Change(m);
  // A reversal can be made at any time later, and rarely must come soon: measured, deals are
  // won in fewer tables with the reversals tried after every other move.
  return m.kind == MoveKind::kReverse ? std::max(0, 1000 + change) : 100000 + change;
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
