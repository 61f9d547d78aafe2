/*
 * Decides which rank each foundation takes next, which moves a table allows and how a move changes
 * it. The ranks come from a table worked out at compile time; NextRank looks it up by the
 * foundation's size, and FitsOnFoundation compares a card with the result. LegalMoves and Apply
 * share that test, so a foundation move that is listed is one Apply accepts on the same table.
 */
#include "games/calculation/calculation_rules.h"

#include "cards/card.h"
#include "games/kit/table_hash.h"

namespace korvane::games::calculation {
namespace {

using Row = std::array<int8_t, kFoundationCards + 2>;  // [1..14]; [0] unused

// Foundation k counts by k modulo 13, 13 in place of 0, until it reaches the king; since 13
// is prime every row holds each rank once. Built whole, entry 14 left 0, before any game.
constexpr std::array<Row, kFoundations + 1> MakeNeededRanks() {
  std::array<Row, kFoundations + 1> table{};
  for (int k = 1; k <= kFoundations; ++k) {
    // For k = 3 the row runs 3, 6, 9, 12, then 15 - 13 = 2, 5, 8, 11, 1, 4, 7, 10, 13. One
    // subtraction is enough, since v is at most 12 before k, at most 4, is added.
    int v = 0, j = 0;
    do {
      v += k;
      if (v > kFoundationCards) v -= kFoundationCards;
      table[k][++j] = int8_t(v);
    } while (v != kFoundationCards);
  }
  return table;
}
constexpr std::array<Row, kFoundations + 1> kNeededRanks = MakeNeededRanks();
static_assert(kNeededRanks[4][13] == cards::kKing && kNeededRanks[4][14] == 0);

bool ValidPile(int p) { return p >= 1 && p <= kPiles; }
bool ValidSource(int s) { return s == kStock || ValidPile(s); }

void TakeFromSource(Calculation& table, int source) {
  if (source == kStock)
    table.stock.pop_back();
  else
    table.pile(source).pop_back();
}

}  // namespace

int NeededRank(int foundation, int j) {
  if (foundation < 1 || foundation > kFoundations || j < 1 || j > kFoundationCards + 1) return 0;
  return kNeededRanks[foundation][j];
}

int Calculation::Score() const {
  int n = 0;
  for (const Foundation& f : foundations) n += f.size();
  return n;
}

bool Calculation::Won() const {
  for (const Foundation& f : foundations)
    if (f.size() != kFoundationCards) return false;
  return true;
}

// The piles go in by a fixed order, stock, foundations, then discard piles, so equal tables give
// equal hashes.
uint64_t Calculation::Hash() const {
  kit::TableHash hash;
  hash.AddPile(stock.cards());
  for (const Foundation& f : foundations) hash.AddPile(f.cards());
  for (const DiscardPile& p : piles) hash.AddPile(p.cards());
  return hash.value();
}

int NextRank(const Calculation& table, int foundation) {
  // The size counts the cards already placed: with 5 on foundation 2 this asks for entry 6, rank
  // 12, and with all 13 it reaches the closing 0.
  return NeededRank(foundation, table.foundation(foundation).size() + 1);
}

bool FitsOnFoundation(const Calculation& table, int foundation, int card) {
  const int needed = NextRank(table, foundation);
  return needed != 0 && cards::Rank(card) == needed;
}

bool HasCard(const Calculation& table, int source) {
  // The stock is answered first because ValidPile rejects 0; other numbers outside 1..3 give false
  // before pile() could index past the array.
  if (source == kStock) return !table.stock.empty();
  return ValidPile(source) && !table.pile(source).empty();
}

// Needs a source that holds a card; LegalMoves and Apply ask HasCard first.
int TopCard(const Calculation& table, int source) {
  return source == kStock ? table.stock.back() : table.pile(source).back();
}

kit::MoveList<Move, kMaxMoves> LegalMoves(const Calculation& table) {
  kit::MoveList<Move, kMaxMoves> moves;
  for (int source = kStock; source <= kPiles; ++source) {
    if (!HasCard(table, source)) continue;
    const int card = TopCard(table, source);
    for (int k = 1; k <= kFoundations; ++k)
      if (FitsOnFoundation(table, k, card)) moves.push_back(ToFoundation(source, k));
  }
  // No test for a full pile is needed in a dealt game: stock and piles share 48 cards and a pile
  // has room for 48, so none is full while the stock holds one.
  if (!table.stock.empty())
    for (int p = 1; p <= kPiles; ++p) moves.push_back(ToPile(p));
  for (int p = 1; p <= kPiles; ++p)
    if (table.pile(p).size() >= 2) moves.push_back(Reverse(p));
  return moves;
}

// Each case finishes its checks before its first change, which is how a refused move leaves the
// table untouched.
bool Apply(Calculation& table, const Move& move) {
  switch (move.kind) {
    case MoveKind::kToFoundation: {
      const int k = move.target;
      if (!ValidSource(move.source) || k < 1 || k > kFoundations) return false;
      if (!HasCard(table, move.source)) return false;
      const int card = TopCard(table, move.source);
      if (!FitsOnFoundation(table, k, card)) return false;
      table.foundation(k).push_back(card);
      TakeFromSource(table, move.source);
      return true;
    }
    case MoveKind::kToPile: {
      // No card goes from one discard pile to another.
      if (move.source != kStock || !ValidPile(move.target) || table.stock.empty()) return false;
      if (table.pile(move.target).full()) return false;
      table.pile(move.target).push_back(table.stock.back());
      table.stock.pop_back();
      return true;
    }
    case MoveKind::kReverse:
      if (move.source != kStock || !ValidPile(move.target)) return false;
      table.pile(move.target).reverse();
      return true;
  }
  return false;
}

}  // namespace korvane::games::calculation
