#include "solver/storehouse/storehouse_open_stock.h"

#include <vector>

#include "solver/search/multiset_hash.h"
#include "solver/search/search.h"
#include "solver/storehouse/storehouse_reductions.h"

namespace korvane::solver {
namespace {

using namespace games::storehouse;

constexpr Source kHeap{Place::kStock};

// While the storehouse holds cards an open game is won or lost in at most a few hundred
// tables (measured: a budget of 1,000 or 10,000 changes no answer on 1,000 deals); one that
// runs out is left unanswered, and the real search goes on without its help.
constexpr uint64_t kOpenStockBudget = 3000;

}  // namespace

StorehouseOpenStockModel::State StorehouseOpenStockModel::Of(const Storehouse& table) {
  State s{table};
  for (int card : table.discard) s.table.stock.push_back(card);
  s.table.discard.clear();
  return s;
}

StorehouseOpenStockModel::Moves StorehouseOpenStockModel::LegalMoves(const State& s) {
  const Storehouse& t = s.table;
  Moves moves;
  for (const games::storehouse::Move& m : games::storehouse::LegalMoves(t))
    if (m.from == Place::kStorehouse || m.from == Place::kPile) moves.push_back(Move{-1, m});
  for (int i = 0; i < t.stock.size(); ++i) {
    const int card = t.stock[i];
    if (FitsOnBase(t, card))
      moves.push_back(Move{int8_t(i), games::storehouse::Move::ToBases(kHeap)});
    for (int p = 1; p <= kPiles; ++p)
      if (FitsOnPile(t, kHeap, card, p))
        moves.push_back(Move{int8_t(i), games::storehouse::Move::ToPile(kHeap, p)});
  }
  return moves;
}

// A heap card is brought to the stock's top, where the rules play it from.
bool StorehouseOpenStockModel::Apply(State& s, const Move& m) {
  if (m.from_heap >= 0) {
    auto& heap = s.table.stock;
    if (m.from_heap >= heap.size()) return false;
    const int card = heap[m.from_heap];
    auto rest = heap;
    heap.clear();
    for (int i = 0; i < rest.size(); ++i)
      if (i != m.from_heap) heap.push_back(rest[i]);
    heap.push_back(card);
  }
  return games::storehouse::Apply(s.table, m.play, nullptr);
}

uint64_t StorehouseOpenStockModel::Hash(const State& s) {
  const Storehouse& t = s.table;
  uint64_t bases = 0;
  for (const Base& b : t.bases) bases = bases * 16 + uint64_t(b.size());
  return PilesHash(t) ^ Mix(PileHash(t.storehouse, 4) + bases);
}

// The same moves as in the real game are never worth a branch, for the same reasons (see
// NeedlessPileMove).
int StorehouseOpenStockModel::Priority(const State& s, const Move& m) {
  const games::storehouse::Move& play = m.play;
  if (play.to == To::kBases) return 100;
  if (NeedlessPileMove(s.table, play)) return -1;
  switch (play.from) {
    case Place::kStorehouse: return s.table.pile(play.to_pile).empty() ? 80 : 90;
    case Place::kPile: return 40;
    default: return 50;
  }
}

// Any card that fits its base goes there. From the storehouse or a pile, by the real game's
// proof (TableauCardHome), which asks nothing of the stock. From the heap: the card c
// could otherwise only go onto a pile, where it covers a card, and the one card that builds
// onto c is the one before it on its base, already there: a winning line of the table with c
// in the heap, with c's moves left out, wins from the table with c on its base.
bool StorehouseOpenStockModel::SafeMove(const State& s, Move& m) {
  const Storehouse& t = s.table;
  m.from_heap = -1;
  if (TableauCardHome(t, m.play)) return true;
  for (int i = 0; i < t.stock.size(); ++i)
    if (FitsOnBase(t, t.stock[i])) {
      m = Move{int8_t(i), games::storehouse::Move::ToBases(kHeap)};
      return true;
    }
  return false;
}

// The real game's sweep asks nothing of the stock's order: it holds here as well.
bool StorehouseOpenStockModel::Hopeless(const State& s) { return SomeCardNeverHome(s.table); }

// Real tables that differ only in the stock's order, the split between the stock and the
// discard pile or the redeals left share one open game: its answer is kept by its hash.
Outcome OpenStockOutcome(const Storehouse& table) {
  struct Answer {
    uint64_t hash = 0;
    Outcome outcome = Outcome::kUnknown;
  };
  thread_local std::vector<Answer> answers(std::size_t(1) << 15);
  const StorehouseOpenStockModel::State open = StorehouseOpenStockModel::Of(table);
  const uint64_t hash = StorehouseOpenStockModel::Hash(open) | 1;
  Answer& answer = answers[hash >> 49];
  if (answer.hash == hash) return answer.outcome;
  SearchLimits limits{kOpenStockBudget};
  limits.discrepancy_passes = 0;  // the open game is small: one full pass costs least
  thread_local Search<StorehouseOpenStockModel> search(limits);
  answer = Answer{hash, search.Run(open).outcome};
  return answer.outcome;
}

}  // namespace korvane::solver
