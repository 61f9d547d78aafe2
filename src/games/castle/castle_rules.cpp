/*
 * Makes, lists and hashes the moves and tables of the game. Apply hands a move to one helper,
 * which runs its checks before it changes anything, so a refused move needs no undoing. LegalMoves
 * asks the same fit questions without playing, so a change to a rule has to reach both the helpers
 * and the list.
 */
#include "games/castle/castle_rules.h"

#include "cards/card.h"
#include "games/kit/table_hash.h"

namespace korvane::games::castle {
namespace {

bool IsSource(int source) { return source >= kReserve && source <= kPiles; }
bool IsPile(int pile) { return pile >= 1 && pile <= kPiles; }

void TakeTop(Castle& table, int source) {
  if (source == kReserve)
    table.reserve.pop_back();
  else
    table.pile(source).pop_back();
}

bool MoveToBase(Castle& table, int from) {
  // The range check must come first, because HasCard uses the number to index the piles.
  if (!IsSource(from) || !HasCard(table, from)) return false;
  const int card = TopCard(table, from);
  if (!FitsOnBase(table, card)) return false;
  table.base(BaseFor(card)).push_back(card);
  TakeTop(table, from);
  return true;
}

bool MoveToPile(Castle& table, int from, int to) {
  if (!IsSource(from) || !IsPile(to) || from == to || !HasCard(table, from)) return false;
  const int card = TopCard(table, from);
  // A full pile has to be refused here, since push_back on one stops the program.
  if (!FitsOnPile(table, to, card) || table.pile(to).full()) return false;
  table.pile(to).push_back(card);
  TakeTop(table, from);
  return true;
}

bool ReversePile(Castle& table, int pile) {
  if (!IsPile(pile) || table.is_reversed(pile)) return false;
  table.reversed[pile - 1] = true;
  // The old bottom card becomes the playable one: 5, 9, 2 from the bottom up turns into 2, 9, 5.
  table.pile(pile).reverse();
  return true;
}

}  // namespace

int Castle::Score() const {
  int n = 0;
  for (const Base& b : bases) n += b.size();
  return n;
}

bool Castle::Won() const {
  // Counting is enough, because MoveToBase adds nothing but the next card of the base's suit.
  for (const Base& b : bases)
    if (b.size() != cards::kRanksPerSuit) return false;
  return true;
}

uint64_t Castle::Hash() const {
  kit::TableHash hash;
  hash.AddPile(reserve.cards());
  for (const Base& b : bases) hash.AddPile(b.cards());
  for (const Pile& p : piles) hash.AddPile(p.cards());
  // The flags belong in the hash because tables with equal cards but different reversals left
  // allow different moves.
  for (bool r : reversed) hash.Add(r ? 1 : 0);
  return hash.value();
}

Moves LegalMoves(const Castle& table) {
  Moves moves;
  for (int from = kReserve; from <= kPiles; ++from) {
    if (!HasCard(table, from)) continue;
    const int card = TopCard(table, from);
    if (FitsOnBase(table, card)) moves.push_back(Move::ToBase(from));
    // Empty piles are not merged: with two of them free, a card gets a separate move to each.
    for (int to = 1; to <= kPiles; ++to)
      if (to != from && FitsOnPile(table, to, card) && !table.pile(to).full())
        moves.push_back(Move::ToPile(from, to));
  }
  for (int p = 1; p <= kPiles; ++p)
    if (!table.is_reversed(p) && table.pile(p).size() >= 2) moves.push_back(Move::Reverse(p));
  return moves;
}

bool Apply(Castle& table, const Move& move) {
  switch (move.kind) {
    case MoveKind::kToBase: return MoveToBase(table, move.from);
    case MoveKind::kToPile: return MoveToPile(table, move.from, move.to);
    case MoveKind::kReverse: return ReversePile(table, move.from);
  }
  // A kind outside the three is refused like a move that does not fit.
  return false;
}

}  // namespace korvane::games::castle
