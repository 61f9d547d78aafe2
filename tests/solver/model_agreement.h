// Castle's and Storehouse's search models against plain ones that play the same rules with
// none of the reductions (the rules' own hash, no hopeless test, every move a branch): both
// searches must give the same answer on every table both settle. The tables are on the way to
// a win and just off it: a seeded deal played along a winning line to a random point, then a
// few random legal moves, which may lose it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>

#include "solver/castle_model.h"
#include "solver/search.h"
#include "solver/storehouse_model.h"

namespace korvane::solver {

// The rules' hash and every move a branch: the search as plain as the rules allow.
template <typename Model>
struct PlainModel {
  using State = typename Model::State;
  using Move = typename Model::Move;
  static auto LegalMoves(const State& s) { return Model::LegalMoves(s); }
  static bool Apply(State& s, const Move& m) { return Model::Apply(s, m); }
  static bool Won(const State& s) { return Model::Won(s); }
  static int Priority(const State& s, const Move& m) { return std::max(0, Model::Priority(s, m)); }
  static bool SafeMove(const State& s, Move& m) { return Model::SafeMove(s, m); }
};

struct CastlePlainModel : PlainModel<CastleModel> {
  static uint64_t Hash(const State& s) { return s.Hash(); }
};

struct StorehousePlainModel : PlainModel<StorehouseModel> {
  static uint64_t Hash(const State& s) { return s.table.Hash(); }
};

struct Agreement {
  int compared = 0;  // tables both searches settled
  int disagreed = 0;
  int won = 0;
};

template <typename Model, typename Plain, typename Deal>
Agreement CompareWithPlain(Deal deal_of_seed, int tables, uint64_t budget) {
  Search<Model> reduced(SearchLimits{budget});
  Search<Plain> plain(SearchLimits{budget});
  std::mt19937 random(5);
  Agreement a;
  for (uint64_t seed = 1; a.compared < tables && seed < 20000; ++seed) {
    const typename Model::State deal = deal_of_seed(seed);
    const auto found = reduced.Run(deal);
    if (found.outcome != Outcome::kWinnable) continue;
    for (int k = 0; k < 10 && a.compared < tables; ++k) {
      typename Model::State table = deal;
      const std::size_t along = random() % (found.line.size() + 1);
      for (std::size_t i = 0; i < along; ++i) Model::Apply(table, found.line[i]);
      for (int off = int(random() % 4); off > 0; --off) {
        const auto legal = Model::LegalMoves(table);
        if (legal.empty()) break;
        typename Model::State next = table;
        if (Model::Apply(next, legal[int(random() % unsigned(legal.size()))])) table = next;
      }
      const Outcome fast = reduced.Run(table).outcome;
      const Outcome slow = plain.Run(table).outcome;
      if (fast == Outcome::kUnknown || slow == Outcome::kUnknown) continue;
      ++a.compared;
      a.won += fast == Outcome::kWinnable;
      a.disagreed += fast != slow;
    }
  }
  return a;
}

}  // namespace korvane::solver
