#include "solver/storehouse/storehouse_reductions.h"

#include <array>

#include "cards/card.h"
#include "solver/search/multiset_hash.h"

namespace korvane::solver {
namespace {

using namespace games::storehouse;

// The card of a base (1..4) at a place in its order: 0 the two, 1 the three .. 11 the king,
// 12 the ace. A pile card builds down onto exactly one card, the next one of its suit in this
// order (the king onto the ace); the ace onto the two, which never leaves its base.
int CardAt(int base, int order) { return (base - 1) * 13 + (order == 12 ? 1 : order + 2); }

}  // namespace

// Whether a card fits a pile, what may leave it and where to depend on the pile's cards alone,
// never on its place: a table with two piles traded is won exactly when this one is. The bases
// hold exactly the cards that are nowhere else, so they need no place in the hash either.
uint64_t PilesHash(const Storehouse& t) {
  uint64_t piles = 0;
  for (const Pile& p : t.piles) piles += PileHash(p, 0xCBF29CE484222325ull);
  return piles;
}

// What may ever happen, worked out as the least set of facts closed under rules that each
// event needs: a card reaches its base (B), leaves the place it has now (L), lies on top of a
// pile (T), some pile is empty (E), the storehouse is empty (S). A card is free once every card
// now above it in its pile, in the storehouse or (with no redeal left) in the discard pile has
// left; the stock's cards, and the discard pile's while a redeal is left, count as free.
//   B(c): c is free and the card before it on its base has B (or is there).
//   L(c): B(c), or c is free and may go onto a pile: for a pile's card, T of the one card it
//         builds down on (none for the ace: it builds onto its two); for the storehouse's, that
//         or E; for a stock or discard card, that or S.
//   T(c): c lies in a pile and is free, or c may go onto a pile as L says.
//   E: every card now in some pile has L.  S: every card in the storehouse has L.
// Each rule states what an event needs of the events before it: a card leaves only from the
// top, a pile card goes only to its base or onto the one card it builds on, never onto an
// empty pile, the storehouse's card also onto an empty pile, and a stock or discard card onto
// any pile only once the storehouse is empty; a pile empties only when the cards it holds now
// have left. So whatever happens in play is among the facts (by induction on the moves), and a
// card without B never reaches its base: the table cannot be won. Cards that hold each other
// down (the nine of clubs on the five of hearts' pile, the nine of hearts on the five of
// clubs') get no fact at all, as the least set holds only what the rules build up.
bool SomeCardNeverHome(const Storehouse& t) {
  int waiting = 52 - t.Score();  // cards without B
  if (waiting == 0) return false;
  std::array<bool, 53> base_fact{}, leaves{}, top{}, is_free{};
  enum Kind : int8_t { kOnBase, kInPile, kInStorehouse, kInStock };
  std::array<Kind, 53> kind{};
  std::array<int8_t, 53> below{};   // the card under it whose freedom it holds; 0: none
  std::array<int8_t, 53> holder{};  // 1..4 its pile, 5 the storehouse; 0: neither
  std::array<int, 6> held{};        // cards of each pile and of the storehouse without L
  for (int d = 1; d <= kBases; ++d)
    for (int card : t.base(d)) base_fact[card] = true;
  auto place = [&](const auto& cards, Kind k, int8_t h) {
    for (int i = 0; i < cards.size(); ++i) {
      const int card = cards[i];
      kind[card] = k;
      holder[card] = h;
      below[card] = int8_t(i > 0 ? cards[i - 1] : 0);
      ++held[h];
    }
    if (!cards.empty()) is_free[cards.back()] = true;
  };
  for (int p = 1; p <= kPiles; ++p) place(t.pile(p), kInPile, int8_t(p));
  place(t.storehouse, kInStorehouse, 5);
  for (int card : t.stock) kind[card] = kInStock, is_free[card] = true;
  // With no redeal left the discard pile only gives from its top; else a redeal turns it back.
  for (int i = 0; i < t.discard.size(); ++i) {
    const int card = t.discard[i];
    kind[card] = kInStock;
    if (t.redeals_left > 0) {
      is_free[card] = true;
    } else {
      below[card] = int8_t(i > 0 ? t.discard[i - 1] : 0);
      is_free[card] = i == t.discard.size() - 1;
    }
  }
  // Each card is looked at again only when a fact it depends on has come true.
  std::array<int8_t, 64> work{};
  int pending = 0;
  std::array<bool, 53> queued{};
  auto again = [&](int card) {
    if (card != 0 && !queued[card] && !base_fact[card]) {
      queued[card] = true;
      work[pending++] = int8_t(card);
    }
  };
  bool empty_pile = false;
  for (int p = 1; p <= kPiles; ++p) empty_pile = empty_pile || held[p] == 0;
  bool empty_storehouse = held[5] == 0;
  auto leave = [&](int card) {
    leaves[card] = true;
    const int h = holder[card];
    if (h != 0 && --held[h] == 0) {
      if (h == 5 && !empty_storehouse) {
        empty_storehouse = true;
        for (int c : t.stock) again(c);
        for (int c : t.discard) again(c);
      } else if (h != 5 && !empty_pile) {
        empty_pile = true;
        for (int c : t.storehouse) again(c);
      }
    }
    // The card under it is free once it has left (it was free, or it would not leave).
    for (int c = below[card]; c != 0 && !is_free[c]; c = leaves[c] ? below[c] : 0) {
      is_free[c] = true;
      again(c);
    }
  };
  for (int card = 1; card <= 52; ++card) again(card);
  while (pending > 0) {
    const int card = work[--pending];
    queued[card] = false;
    if (base_fact[card] || !is_free[card]) continue;
    const int base = BaseFor(card);
    const int order = cards::Rank(card) == cards::kAce ? 12 : cards::Rank(card) - 2;
    const int builds_onto_it = order > 1 ? CardAt(base, order - 1) : 0;
    if (base_fact[CardAt(base, order - 1)]) {
      if (--waiting == 0) return false;  // every card may reach its base
      base_fact[card] = true;
      if (order < 12) again(CardAt(base, order + 1));
      if (!leaves[card]) leave(card);
      continue;
    }
    if (kind[card] == kInPile && !top[card]) {
      top[card] = true;
      again(builds_onto_it);
    }
    if (leaves[card]) continue;
    const bool host_top = order < 12 && top[CardAt(base, order + 1)];
    bool onto_pile = host_top;
    if (kind[card] == kInStorehouse) onto_pile = host_top || empty_pile;
    if (kind[card] == kInStock) onto_pile = host_top || empty_storehouse;
    if (onto_pile) {
      if (!top[card]) {
        top[card] = true;
        again(builds_onto_it);
      }
      leave(card);
    }
  }
  return true;
}

// A card onto an empty pile leads to the same table, by the pile symmetry (see PilesHash), as onto
// the first empty pile. A pile's only card onto an empty pile trades the two piles' cards; the
// piles are alike in every rule, so that table wins exactly when this one does. Neither is
// worth a branch of its own.
bool NeedlessPileMove(const Storehouse& t, const games::storehouse::Move& m) {
  if (m.to != To::kPile || !t.pile(m.to_pile).empty()) return false;
  for (int p = 1; p < m.to_pile; ++p)
    if (t.pile(p).empty()) return true;
  return m.from == Place::kPile && t.pile(m.from_pile).size() == 1;
}

// A card fits its base only on the card of its suit one rank below, and that card is the only
// one that could be laid on it in a pile by suit. Once on the base it stays. A card from the
// storehouse or a pile never enters the stock or the discard pile, so moving it to its base
// changes neither, and a redeal shuffles the same cards with the same numbers. Such a move
// keeps a winnable table winnable. Proof: play a winning line of S from S' (S with the card c
// on its base), leaving out the moves of c. S' stays S with c taken out of play: the card
// under c (or nothing) is on top in S' where S shows c, and S lays nothing on c by suit; what S
// lays on c from the stock or the discard pile once the storehouse is empty fits any pile in
// S' too; an emptier storehouse or pile in S' only allows more. The bases of S' are those of
// S plus c; S ends won, so S' does. A stock or discard card is safe the same way once no
// redeal is left; before that, leaving it in the discard pile changes what a redeal deals.
bool TableauCardHome(const Storehouse& t, games::storehouse::Move& m) {
  auto fits = [&](Source source) {
    const int card = TopCard(t, source);
    if (card == 0 || !FitsOnBase(t, card)) return false;
    m = games::storehouse::Move::ToBases(source);
    return true;
  };
  if (fits(Source{Place::kStorehouse})) return true;
  for (int p = 1; p <= kPiles; ++p)
    if (fits(Source{Place::kPile, int8_t(p)})) return true;
  return false;
}

}  // namespace korvane::solver
