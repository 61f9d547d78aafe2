#include "games/klondike/klondike_rules.h"

#include "cards/card.h"

namespace korvane::games::klondike {

using cards::kKing;
using cards::Rank;

int Klondike::Score() const {
  int n = 0;
  for (const auto& b : bases) n += int(b.size());
  return n;
}

bool Klondike::Won() const {
  for (const auto& b : bases)
    if (int(b.size()) != cards::kRanksPerSuit) return false;
  return true;
}

Klondike FromDeck(std::span<const int16_t> undealt_bottom_first) {
  Klondike table;
  table.stock.assign(undealt_bottom_first.begin(), undealt_bottom_first.end());
  return table;
}

std::vector<DealtCard> Deal(Klondike& table) {
  std::vector<DealtCard> dealt;
  for (int i = 1; i <= kPiles; ++i) {
    for (int p = i; p <= kPiles; ++p) {
      if (table.stock.empty()) return dealt;
      const int16_t card = table.stock.back();
      table.stock.pop_back();
      table.pile(p).cards.push_back(card);
      dealt.push_back(DealtCard{i, p, card, i == p});
    }
  }
  for (TableauPile& pile : table.piles) pile.face_up = pile.empty() ? 0 : 1;
  return dealt;
}

bool Select(const Klondike& table, Source source, Selection& selection) {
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
      if (source.pile < 1 || source.pile > kPiles) return false;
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

int BaseFor(int card) { return cards::SuitIndex(card) + 1; }

bool FitsOnBase(const Klondike& table, int card) {
  const std::vector<int16_t>& base = table.base(BaseFor(card));
  if (Rank(card) == cards::kAce) return base.empty();
  return !base.empty() && card == base.back() + 1;
}

bool FitsOnPile(const Klondike& table, int pile, int test_card, int moving_card) {
  const TableauPile& p = table.pile(pile);
  if (p.empty()) return Rank(test_card) == kKing || Rank(moving_card) == kKing;
  return cards::DifferentColours(test_card, p.last()) && Rank(p.last()) - Rank(test_card) == 1;
}

int TestCard(const Selection& selection) {
  return selection.source.from == From::kPile ? selection.run_bottom : selection.moving;
}

int CardsMovedToPile(const Selection& selection) {
  return selection.source.from == From::kPile ? selection.run_length : 1;
}

void AddToBase(Klondike& table, int card) { table.base(BaseFor(card)).push_back(int16_t(card)); }

void AddToPile(Klondike& table, int pile, std::span<const int16_t> cards) {
  TableauPile& p = table.pile(pile);
  p.cards.insert(p.cards.end(), cards.begin(), cards.end());
  p.face_up += int(cards.size());
}

std::vector<int16_t> TopCards(const TableauPile& pile, int count) {
  return std::vector<int16_t>(pile.cards.end() - count, pile.cards.end());
}

void RemoveFromSource(Klondike& table, Source source, int count) {
  switch (source.from) {
    case From::kStock: table.stock.pop_back(); return;
    case From::kDiscard: table.discard.pop_back(); return;
    case From::kPile: {
      TableauPile& p = table.pile(source.pile);
      p.cards.resize(p.cards.size() - count);
      p.face_up -= count;
      if (p.face_up == 0 && !p.empty()) p.face_up = 1;  // the next card is turned up
      return;
    }
  }
}

bool MoveStockToDiscard(Klondike& table) {
  if (table.stock.empty()) return false;
  table.discard.push_back(table.stock.back());
  RemoveFromSource(table, Source{From::kStock}, 1);
  return true;
}

bool MoveToBase(Klondike& table, const Selection& selection) {
  if (selection.source.from == From::kStock || !FitsOnBase(table, selection.moving)) return false;
  AddToBase(table, selection.moving);
  RemoveFromSource(table, selection.source, 1);
  return true;
}

bool MoveToPile(Klondike& table, const Selection& selection, int pile) {
  if (pile < 1 || pile > kPiles || selection.source.from == From::kStock) return false;
  if (selection.source == Source{From::kPile, pile}) return false;
  if (!FitsOnPile(table, pile, TestCard(selection), selection.moving)) return false;
  const int count = CardsMovedToPile(selection);
  const std::vector<int16_t> moved =
      selection.source.from == From::kPile ? TopCards(table.pile(selection.source.pile), count)
                                           : std::vector<int16_t>{selection.moving};
  AddToPile(table, pile, moved);
  RemoveFromSource(table, selection.source, count);
  return true;
}

}  // namespace korvane::games::klondike
