/*
 * Decides what fits and carries out moves. Apply checks the source, then hands the move to one
 * helper per kind, which tests its rule before it changes a pile. LegalMoves asks the same fit
 * tests without moving anything, so a rule changed for one must be changed for the other. The
 * redeal alone needs the random draw.
 */
#include "games/storehouse/storehouse_rules.h"

#include <vector>

#include "cards/card.h"
#include "games/kit/table_hash.h"

namespace korvane::games::storehouse {
namespace {

using cards::kAce;
using cards::kKing;
using cards::Rank;

bool ValidPile(int p) { return p >= 1 && p <= kPiles; }

// A source other than a pile must carry pile 0, so each source has just one form and == can be
// relied on. For a pile, the range test keeps the array index in bounds.
bool ValidSource(Source s) { return s.place == Place::kPile ? ValidPile(s.pile) : s.pile == 0; }

// The source must hold a card; the callers make sure through TopCard.
void RemoveTopCard(Storehouse& table, Source source) {
  switch (source.place) {
    case Place::kStorehouse: table.storehouse.pop_back(); return;
    case Place::kPile: table.pile(source.pile).pop_back(); return;
    case Place::kStock: table.stock.pop_back(); return;
    case Place::kDiscard: table.discard.pop_back(); return;
  }
}

bool MoveToBases(Storehouse& table, Source source) {
  const int card = TopCard(table, source);
  if (card == 0 || !FitsOnBase(table, card)) return false;
  table.base(BaseFor(card)).push_back(card);
  RemoveTopCard(table, source);
  return true;
}

bool MoveToPile(Storehouse& table, Source source, int p) {
  // Without the second test, the storehouse running empty would let any other source through but a
  // pile's card must still not go onto its own pile.
  if (!ValidPile(p) || source == Source{Place::kPile, int8_t(p)}) return false;
  const int card = TopCard(table, source);
  if (card == 0 || !FitsOnPile(table, source, card, p)) return false;
  table.pile(p).push_back(card);
  RemoveTopCard(table, source);
  return true;
}

bool MoveStockToDiscard(Storehouse& table) {
  if (table.stock.empty()) return false;
  table.discard.push_back(table.stock.back());
  table.stock.pop_back();
  return true;
}

bool Redeal(Storehouse& table, const cards::UniformDraw& draw) {
  // A missing draw is refused before anything changes.
  if (!CanRedeal(table) || !draw) return false;
  // Bottom card first: a replay with the same draws gives the same stock only if the cards are
  // listed in the same order.
  const std::vector<int16_t> discard(table.discard.begin(), table.discard.end());
  table.stock.clear();
  for (int16_t card : cards::DrawDown(discard, draw)) table.stock.push_back(card);
  table.discard.clear();
  table.redeals_left = int8_t(table.redeals_left - 1);
  return true;
}

}  // namespace

int Storehouse::Score() const {
  int n = 0;
  for (const Base& b : bases) n += b.size();
  return n;
}

bool Storehouse::Won() const {
  for (const Base& b : bases)
    if (b.size() != cards::kRanksPerSuit) return false;
  return true;
}

uint64_t Storehouse::Hash() const {
  kit::TableHash h;
  h.AddPile(stock.cards());
  h.AddPile(discard.cards());
  h.AddPile(storehouse.cards());
  for (const Base& b : bases) h.AddPile(b.cards());
  for (const Pile& p : piles) h.AddPile(p.cards());
  // The same cards with a different number of redeals left are a different position.
  h.Add(redeals_left);
  return h.value();
}

int SourceNumber(Source source) {
  switch (source.place) {
    case Place::kStorehouse: return 1;
    case Place::kPile: return 1 + source.pile;
    case Place::kStock: return 6;
    case Place::kDiscard: return 7;
  }
  return 0;
}

// Cards are numbered from 1, so 0 is free to mean no card.
int TopCard(const Storehouse& table, Source source) {
  if (!ValidSource(source)) return 0;
  switch (source.place) {
    case Place::kStorehouse: return table.storehouse.empty() ? 0 : table.storehouse.back();
    case Place::kPile: {
      const Pile& p = table.pile(source.pile);
      return p.empty() ? 0 : p.back();
    }
    case Place::kStock: return table.stock.empty() ? 0 : table.stock.back();
    case Place::kDiscard: return table.discard.empty() ? 0 : table.discard.back();
  }
  return 0;
}

int BaseFor(int card) { return cards::SuitIndex(card) + 1; }

bool FitsOnBase(const Storehouse& table, int card) {
  const Base& base = table.base(BaseFor(card));
  // Needed for the sum below too: on 13 cards a two would give 2 - 13 = -11 and seem to fit.
  if (base.full()) return false;  // complete
  // A base starts at the two, so its next rank is its size plus 2: a three on one card gives 3 - 1
  // = 2, a king on eleven 13 - 11 = 2. The ace on twelve gives 1 - 12 = -11.
  const int step = Rank(card) - base.size();
  return step == 2 || step == -11;
}

bool BuildsDown(int top, int card) {
  if (cards::SuitIndex(top) != cards::SuitIndex(card)) return false;
  // A king counts as 0 on an ace, so 1 - 0 = 1 passes just as a queen on a king does with 13 - 12.
  const int rank = (Rank(card) == kKing && Rank(top) == kAce) ? 0 : Rank(card);
  return Rank(top) - rank == 1;
}

bool FitsOnPile(const Storehouse& table, Source source, int card, int pile) {
  const Pile& p = table.pile(pile);
  if (source.place == Place::kStorehouse && p.empty()) return true;
  // This holds for piles with cards too, whatever their suit or rank.
  if ((source.place == Place::kStock || source.place == Place::kDiscard) &&
      table.storehouse.empty())
    return true;
  // A card from another pile gets no further than this test, so it can never fill an empty pile.
  return !p.empty() && BuildsDown(p.back(), card);
}

bool CanRedeal(const Storehouse& table) { return table.stock.empty() && table.redeals_left > 0; }

bool Apply(Storehouse& table, const Move& move, const cards::UniformDraw& draw) {
  const Source source = move.source();
  if (!ValidSource(source)) return false;
  switch (move.to) {
    case To::kBases: return MoveToBases(table, source);
    case To::kPile: return MoveToPile(table, source, move.to_pile);
    case To::kDiscard: return source.place == Place::kStock && MoveStockToDiscard(table);
    // The whole move is compared, so a redeal with a stray source or pile number is refused.
    case To::kRedeal: return move == Move::Redeal() && Redeal(table, draw);
  }
  return false;
}

Moves LegalMoves(const Storehouse& table) {
  Moves moves;
  // A redeal needs an empty stock, so it and the turn of a stock card are never both listed.
  if (CanRedeal(table)) moves.push_back(Move::Redeal());
  if (!table.stock.empty()) moves.push_back(Move::StockToDiscard());
  auto from = [&](Source source) {
    const int card = TopCard(table, source);
    if (card == 0) return;
    if (FitsOnBase(table, card)) moves.push_back(Move::ToBases(source));
    for (int p = 1; p <= kPiles; ++p)
      if (!(source == Source{Place::kPile, int8_t(p)}) && FitsOnPile(table, source, card, p))
        moves.push_back(Move::ToPile(source, p));
  };
  from(Source{Place::kStorehouse});
  for (int p = 1; p <= kPiles; ++p) from(Source{Place::kPile, int8_t(p)});
  from(Source{Place::kStock});
  from(Source{Place::kDiscard});
  return moves;
}

}  // namespace korvane::games::storehouse
