#include "games/klondike/klondike_assist.h"

#include "cards/card.h"

namespace korvane::games::klondike {
namespace {

bool NothingLeftToTurn(const Klondike& table) {
  if (!table.stock.empty()) return false;
  for (const TableauPile& pile : table.piles)
    if (pile.face_down() > 0) return false;
  return true;
}

// The lowest card on top of the discard pile or a pile that fits its base; false when none.
bool LowestToBase(const Klondike& table, Move& move) {
  int lowest_rank = cards::kKing + 1;
  auto consider = [&](Source source, int card) {
    if (!FitsOnBase(table, card) || cards::Rank(card) >= lowest_rank) return;
    lowest_rank = cards::Rank(card);
    move = Move::ToBases(source);
  };
  if (!table.discard.empty()) consider(Source{From::kDiscard}, table.discard.back());
  for (int p = 1; p <= kPiles; ++p)
    if (!table.pile(p).empty()) consider(Source{From::kPile, p}, table.pile(p).last());
  return lowest_rank <= cards::kKing;
}

}  // namespace

// A card sent to its base never keeps another from going to its own, so when any order of
// such moves wins, this one does.
std::string KlondikeFinishKeys(const Klondike& table) {
  if (!NothingLeftToTurn(table)) return "";
  Klondike played = table;
  std::string keys;
  Move move;
  while (LowestToBase(played, move)) {
    Apply(played, move);
    keys += solver::KlondikeModel::Keys(solver::KlondikeModel::Move::Play(move));
  }
  return played.Won() ? keys : "";
}

}  // namespace korvane::games::klondike
