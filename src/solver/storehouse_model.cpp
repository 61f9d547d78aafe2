#include "solver/storehouse_model.h"

#include <array>

#include "cards/card.h"
#include "games/kit/game_keys.h"

namespace korvane::solver {
namespace {

using namespace games::storehouse;

std::string SourceKey(Source source) {
  switch (source.place) {
    case Place::kStorehouse: return "S";
    case Place::kPile: return games::kit::LetterKey('A', source.pile);
    case Place::kStock: return "Q";
    case Place::kDiscard: return "X";
  }
  return "";
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

template <int Room>
uint64_t PileHash(const games::kit::FixedPile<Room>& pile, uint64_t seed) {
  uint64_t h = seed;
  for (int8_t card : pile.cards()) h = (h ^ uint8_t(card)) * 0x100000001B3ull;
  return Mix(h + uint64_t(pile.size()));
}

// A card's place in its base's order: the two 0, the three 1 .. the king 11, the ace 12. A
// pile card builds down onto exactly one card, the next one of its suit in this order (the
// king onto the ace); the ace onto the two, which never leaves its base.
int BaseOrder(int card) {
  const int r = cards::Rank(card);
  return r == cards::kAce ? 12 : r - 2;
}

}  // namespace

// Whether a card fits a pile, what may leave it and where to depend on the pile's cards alone,
// never on its place: a table with two piles traded is won exactly when this one is. The bases
// hold exactly the cards that are nowhere else, so they need no place in the hash either.
uint64_t StorehouseModel::Hash(const State& s) {
  const Storehouse& t = s.table;
  uint64_t piles = 0;
  for (const Pile& p : t.piles) piles += PileHash(p, 0xCBF29CE484222325ull);
  return piles ^ PileHash(t.stock, 1) ^ Mix(PileHash(t.discard, 2) + 3) ^
         Mix(Mix(PileHash(t.storehouse, 4)) + uint64_t(t.redeals_left));
}

// A set F of pile cards that can never move: a card is in F when it lies under a card of F,
// or when both
//   - it cannot reach its base: a card of its suit that goes there first lies under it in its
//     pile or is in F, and
//   - it cannot go onto another pile: the one card it builds down on (the next card of its
//     suit on the base's way; none for the ace) lies under it in its pile, or under a card of
//     F (so never comes to the top).
// Proof that no card of F ever moves: a pile card leaves only for its base or onto a pile's top
// card that it builds down on, never onto an empty pile. Suppose no card of F has moved yet;
// the card of F that would move first is a top card, so it is not under another card of F, and
// each of its two ways is shut by cards that have not moved: no card of F moves. A card of F
// never reaches its base, so the table cannot be won. The largest such set is found by
// starting from every pile card and taking out, until none is left to take, each card for which
// the rule fails; each rule only asks for cards of F, so what stays is such a set, with the
// cycles of blocking (each card held by another's) in it.
bool StorehouseModel::Hopeless(const State& s) {
  const Storehouse& t = s.table;
  struct Place {
    int8_t pile = -1, index = 0;
  };
  std::array<Place, 53> where{};
  std::array<bool, 53> frozen{};
  for (int p = 0; p < kPiles; ++p)
    for (int i = 0; i < t.piles[p].size(); ++i) {
      where[t.piles[p][i]] = Place{int8_t(p), int8_t(i)};
      frozen[t.piles[p][i]] = true;
    }
  // Whether a card of F lies on the card.
  auto under_frozen = [&](int card) {
    const Place at = where[card];
    const Pile& pile = t.piles[at.pile];
    for (int i = at.index + 1; i < pile.size(); ++i)
      if (frozen[pile[i]]) return true;
    return false;
  };
  auto stays = [&](int card) {
    if (under_frozen(card)) return true;
    const Place at = where[card];
    const int base = BaseFor(card);
    const int order = BaseOrder(card);
    bool base_shut = false;
    for (int o = t.base(base).size(); o < order && !base_shut; ++o) {
      const int first = (base - 1) * 13 + (o == 12 ? 1 : o + 2);
      const Place y = where[first];
      base_shut = y.pile >= 0 && (frozen[first] || (y.pile == at.pile && y.index < at.index));
    }
    if (!base_shut) return false;
    if (order == 12) return true;  // the ace builds onto nothing that leaves its base
    const int onto = (base - 1) * 13 + (order == 11 ? 1 : order + 3);
    const Place x = where[onto];
    if (x.pile < 0) return false;
    return (x.pile == at.pile && x.index < at.index) || under_frozen(onto);
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (const Pile& pile : t.piles)
      for (int card : pile)
        if (frozen[card] && !stays(card)) {
          frozen[card] = false;
          changed = true;
        }
  }
  for (const Pile& pile : t.piles)
    for (int card : pile)
      if (frozen[card]) return true;
  return false;
}

StorehouseModel::Moves StorehouseModel::LegalMoves(const State& s) {
  const Storehouse& t = s.table;
  Moves moves;
  for (const games::storehouse::Move& m : games::storehouse::LegalMoves(t))
    if (m.to != To::kDiscard) moves.push_back(Move{0, m});
  const Source stock{Place::kStock};
  for (int turns = 1; turns < t.stock.size(); ++turns) {
    const int card = t.stock[t.stock.size() - 1 - turns];
    if (FitsOnBase(t, card)) moves.push_back(Move{int8_t(turns), games::storehouse::Move::ToBases(stock)});
    for (int p = 1; p <= kPiles; ++p)
      if (FitsOnPile(t, stock, card, p))
        moves.push_back(Move{int8_t(turns), games::storehouse::Move::ToPile(stock, p)});
  }
  if (!t.stock.empty() && t.redeals_left > 0)
    moves.push_back(Move{int8_t(t.stock.size()), games::storehouse::Move::Redeal()});
  return moves;
}

bool StorehouseModel::Apply(State& s, const Move& macro) {
  for (int i = 0; i < macro.turns; ++i)
    if (!games::storehouse::Apply(s.table, games::storehouse::Move::StockToDiscard(), nullptr))
      return false;
  const games::storehouse::Move& m = macro.play;
  if (m.to != To::kRedeal) return games::storehouse::Apply(s.table, m, nullptr);
  if (!CanRedeal(s.table)) return false;
  // As the play loop: reseed (a fixed seed ignores the clock), then shuffle.
  s.rng.Randomize(0.0);
  return games::storehouse::Apply(s.table, m, [&s] { return s.rng.Rnd(); });
}

int StorehouseModel::Priority(const State& s, const Move& macro) {
  const games::storehouse::Move& m = macro.play;
  if (m.to == To::kRedeal) return 1;
  // A card onto an empty pile leads to the same table, by the pile symmetry (see Hash), as
  // onto the first empty pile: never worth a branch of its own.
  if (m.to == To::kPile && s.table.pile(m.to_pile).empty())
    for (int p = 1; p < m.to_pile; ++p)
      if (s.table.pile(p).empty()) return -1;
  if (macro.turns > 0) return (m.to == To::kBases ? 45 : 35) - macro.turns;
  switch (m.to) {
    case To::kBases: return 100;
    case To::kRedeal: return 1;
    case To::kDiscard: return 10;
    case To::kPile: break;
  }
  const bool onto_empty = s.table.pile(m.to_pile).empty();
  switch (m.from) {
    case Place::kStorehouse: return onto_empty ? 80 : 90;  // the storehouse only shrinks
    case Place::kDiscard: return 60;
    case Place::kStock: return 50;
    case Place::kPile: {
      // A pile's only card onto an empty pile trades the two piles' cards; the piles are alike
      // in every rule, so that table wins exactly when this one does: never worth a branch.
      if (onto_empty && s.table.pile(m.from_pile).size() == 1) return -1;
      return 40;
    }
  }
  return 0;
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
bool StorehouseModel::SafeMove(const State& s, Move& m) {
  const Storehouse& t = s.table;
  auto try_source = [&](Source source) {
    const int card = TopCard(t, source);
    if (card == 0 || !FitsOnBase(t, card)) return false;
    m = Move{0, games::storehouse::Move::ToBases(source)};
    return true;
  };
  if (try_source(Source{Place::kStorehouse})) return true;
  for (int p = 1; p <= kPiles; ++p)
    if (try_source(Source{Place::kPile, int8_t(p)})) return true;
  if (t.redeals_left == 0)
    if (try_source(Source{Place::kDiscard}) || try_source(Source{Place::kStock})) return true;
  return false;
}

std::string StorehouseModel::Keys(const Move& macro) {
  std::string keys;
  for (int i = 0; i < macro.turns; ++i) keys += "QX";
  const games::storehouse::Move& m = macro.play;
  switch (m.to) {
    case To::kBases: return keys + SourceKey(m.source()) + "Z";
    case To::kPile: return keys + SourceKey(m.source()) + games::kit::LetterKey('A', m.to_pile);
    case To::kDiscard: return keys + "QX";
    case To::kRedeal: return keys + "Q";
  }
  return keys;
}

}  // namespace korvane::solver
