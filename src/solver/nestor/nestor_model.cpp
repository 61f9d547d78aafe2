#include "solver/nestor/nestor_model.h"

#include <array>

#include "cards/card.h"
#include "games/nestor/nestor_keys.h"

namespace korvane::solver {
namespace {

using namespace games::nestor;

int Depth(const Nestor& s, const Place& place) {
  return place.kind == PlaceKind::kColumn ? s.column(place.index).size() : 0;
}

}  // namespace

int NestorModel::Priority(const State& s, const Move& m) {
  if (m.kind == MoveKind::kReverse) {
    // Reversing a column of no card or one changes no card and only uses the reversal up:
    // every move after it is open without it, so it is never worth a branch.
    const int size = s.column(m.first.index).size();
    return size < 2 ? -1 : 1;
  }
  // Pairs that uncover the most cards first.
  return 10 + Depth(s, m.first) + Depth(s, m.second);
}

// When every card of a rank still in play is on offer (a column's top card or a reserve
// card), they can only leave in pairs among themselves. Taking a pair of them now, and so (by
// the same rule for the two left on offer) all of them, keeps a winnable table winnable.
// Proof: play a winning line of S from S' (S less every card of that rank), leaving out its
// pairs of the rank. S' stays S with those cards taken out: no card is ever laid on another,
// so where S still shows one of them on a column, S' shows the card under it, which S can use
// only later; every other pair of S finds its cards on offer in S' too, and a reversal of S
// turns the same column in S' less those cards. S ends won, so S' does.
bool NestorModel::SafeMove(const State& s, Move& m) {
  std::array<int, cards::kRanksPerSuit + 1> in_play{}, on_offer{};
  for (int c = 1; c <= kColumns; ++c)
    for (int card : s.column(c)) ++in_play[cards::Rank(card)];
  for (int r = 1; r <= kReserves; ++r)
    for (int card : s.reserve(r)) ++in_play[cards::Rank(card)];
  std::array<Place, kColumns + kReserves> places;
  int n = 0;
  for (int c = 1; c <= kColumns; ++c) places[n++] = Place::Column(c);
  for (int r = 1; r <= kReserves; ++r) places[n++] = Place::Reserve(r);
  for (const Place& place : places)
    if (const int card = CardAt(s, place)) ++on_offer[cards::Rank(card)];
  for (int i = 0; i < n; ++i) {
    const int a = CardAt(s, places[i]);
    if (a == 0 || on_offer[cards::Rank(a)] != in_play[cards::Rank(a)]) continue;
    for (int j = i + 1; j < n; ++j) {
      const int b = CardAt(s, places[j]);
      if (b != 0 && Pairs(a, b)) {
        m = Move::Pair(places[i], places[j]);
        return true;
      }
    }
  }
  return false;
}

// Only a column's top card is on offer, so two cards of one column never pair with each
// other: each card of a rank in a column needs a partner from another place. A column that
// holds more than half the cards of a rank still in play leaves one of them without a partner
// for good.
bool NestorModel::Hopeless(const State& s) {
  std::array<int, cards::kRanksPerSuit + 1> in_play{};
  std::array<std::array<int8_t, cards::kRanksPerSuit + 1>, kColumns> in_column{};
  for (int c = 1; c <= kColumns; ++c)
    for (int card : s.column(c)) {
      ++in_play[cards::Rank(card)];
      ++in_column[c - 1][cards::Rank(card)];
    }
  for (int r = 1; r <= kReserves; ++r)
    for (int card : s.reserve(r)) ++in_play[cards::Rank(card)];
  for (const auto& column : in_column)
    for (int rank = 1; rank <= cards::kRanksPerSuit; ++rank)
      if (2 * column[rank] > in_play[rank]) return true;
  return false;
}

std::string NestorModel::Keys(const Move& m) {
  if (m.kind == MoveKind::kReverse) {
    const std::string letter = PlaceKey(m.first);
    return "^" + letter + letter;
  }
  return PlaceKey(m.first) + PlaceKey(m.second);
}

}  // namespace korvane::solver
