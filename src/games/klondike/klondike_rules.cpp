/*
 * Plays moves on a table in a fixed order: Select reads what the source offers, a fit test judges
 * it, the cards are copied to the destination, and only then does RemoveFromSource shorten the
 * source. Since the tests come before the first change, a refusal leaves the table untouched.
 * Apply runs this from a Move, while LegalMoves asks the same fit tests and changes nothing.
 */
#include "games/klondike/klondike_rules.h"

#include "cards/card.h"
#include "games/kit/table_hash.h"

namespace korvane::games::klondike {
namespace {

using cards::kKing;
using cards::Rank;

// Takes count cards off the source; a pile left with no face-up card turns its last
// face-down card up.
void RemoveFromSource(Klondike& table, Source source, int count) {
  switch (source.from) {
    case From::kStock: table.stock.pop_back(); return;
    case From::kDiscard: table.discard.pop_back(); return;
    case From::kPile: {
      TableauPile& p = table.pile(source.pile);
      // With five cards, three face up, moving the run of 3 leaves two cards and face_up 0, so one
      // is turned up; sending one card to a base leaves face_up 2 and turns nothing.
      p.cards.truncate(p.size() - count);
      p.face_up = int8_t(p.face_up - count);
      if (p.face_up == 0 && !p.empty()) p.face_up = 1;  // the next card is turned up
      return;
    }
  }
}

bool ValidPile(int p) { return p >= 1 && p <= kPiles; }

}  // namespace

int Klondike::Score() const {
  int n = 0;
  for (const Base& b : bases) n += b.size();
  return n;
}

// Sizes are enough, because FitsOnBase lets a base grow only from its ace upward in one suit.
bool Klondike::Won() const {
  for (const Base& b : bases)
    if (b.size() != cards::kRanksPerSuit) return false;
  return true;
}

uint64_t Klondike::Hash() const {
  kit::TableHash h;
  h.AddPile(stock.cards());
  h.AddPile(discard.cards());
  for (const Base& b : bases) h.AddPile(b.cards());
  for (const TableauPile& p : piles) {
    h.AddPile(p.cards.cards());
    // Two piles with the same cards but different numbers turned up are different positions, so
    // the count is hashed too.
    h.Add(p.face_up);
  }
  return h.value();
}

bool Select(const Klondike& table, Source source, Selection& selection) {
  // Clears a reused selection, so run_length is back to 1 for the stock and the discard pile.
  selection = Selection{};
  selection.source = source;
  switch (source.from) {
    case From::kStock:
      if (table.stock.empty()) return false;
      selection.moving = selection.run_bottom = table.stock.back();
      return true;
    case From::kDiscard:
      if (table.discard.empty()) return false;
      selection.moving = selection.run_bottom = table.discard.back();
      return true;
    case From::kPile: {
      if (!ValidPile(source.pile)) return false;
      const TableauPile& pile = table.pile(source.pile);
      if (pile.empty()) return false;
      selection.moving = pile.last();
      selection.run_bottom = pile.first_face_up();
      selection.run_length = pile.face_up;
      return true;
    }
  }
  return false;
}

int TestCard(const Selection& selection) {
  // A run of 9, 8, 7 is tested by its 9, which must suit a 10, though moving is the 7.
  return selection.source.from == From::kPile ? selection.run_bottom : selection.moving;
}

int CardsMovedToPile(const Selection& selection) {
  return selection.source.from == From::kPile ? selection.run_length : 1;
}

bool MoveStockToDiscard(Klondike& table) {
  if (table.stock.empty()) return false;
  // Room for 24 is enough after a deal: the stock starts with 24 and no move refills it.
  table.discard.push_back(table.stock.back());
  RemoveFromSource(table, Source{From::kStock}, 1);
  return true;
}

bool MoveToBase(Klondike& table, const Selection& selection) {
  if (selection.source.from == From::kStock || !FitsOnBase(table, selection.moving)) return false;
  table.base(BaseFor(selection.moving)).push_back(selection.moving);
  RemoveFromSource(table, selection.source, 1);
  return true;
}

bool MoveToPile(Klondike& table, const Selection& selection, int pile) {
  if (!ValidPile(pile) || selection.source.from == From::kStock) return false;
  if (selection.source == Source{From::kPile, pile}) return false;
  if (!FitsOnPile(table, pile, TestCard(selection), selection.moving)) return false;
  const int count = CardsMovedToPile(selection);
  TableauPile& dest = table.pile(pile);
  if (selection.source.from == From::kPile) {
    const TableauPile& from = table.pile(selection.source.pile);
    // Copied bottom first to keep the run's order; the source is another pile, so from.size()
    // stays put while dest grows.
    for (int i = from.size() - count; i < from.size(); ++i) dest.cards.push_back(from.cards[i]);
  } else {
    dest.cards.push_back(selection.moving);
  }
  dest.face_up = int8_t(dest.face_up + count);
  RemoveFromSource(table, selection.source, count);
  return true;
}

bool Apply(Klondike& table, const Move& move) {
  if (move.from == From::kStock) return move.to == To::kDiscard && MoveStockToDiscard(table);
  Selection selection;
  if (!Select(table, move.source(), selection)) return false;
  switch (move.to) {
    case To::kDiscard: return false;
    case To::kBases: return MoveToBase(table, selection);
    case To::kPile: return MoveToPile(table, selection, move.to_pile);
  }
  return false;
}

Moves LegalMoves(const Klondike& table) {
  Moves moves;
  if (!table.stock.empty()) moves.push_back(Move::StockToDiscard());
  auto from = [&](Source source) {
    Selection sel;
    if (!Select(table, source, sel)) return;
    if (FitsOnBase(table, sel.moving)) moves.push_back(Move::ToBases(source));
    // A king already at the bottom of its pile is still listed for each empty pile, so such moves
    // can go back and forth.
    for (int n = 1; n <= kPiles; ++n)
      if (!(source == Source{From::kPile, n}) && FitsOnPile(table, n, TestCard(sel), sel.moving))
        moves.push_back(Move::ToPile(source, n));
  };
  from(Source{From::kDiscard});
  for (int p = 1; p <= kPiles; ++p) from(Source{From::kPile, p});
  return moves;
}

}  // namespace korvane::games::klondike
