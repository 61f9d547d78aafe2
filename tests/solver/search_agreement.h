// Two searches of one game compared on the same tables: both must give the same answer on
// every table both settle. The tables are on the way to a win and just off it: a seeded deal
// played along a winning line to a random point, then a few random legal moves, which may lose
// it. Also the plain models for Castle and Storehouse: the same rules with none of the
// reductions (the rules' own hash, no hopeless test, every move a branch).
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>

#include "solver/castle/castle_model.h"
#include "solver/search/search.h"
#include "solver/storehouse/storehouse_model.h"
#include "support/without_hopeless.h"

namespace korvane::solver {

struct Agreement {
  int compared = 0;  // tables both searches settled
  int disagreed = 0;
  int won = 0;
};

struct NearAWin {
  int tables = 0;              // to compare
  uint64_t finder_budget = 0;  // for the winning lines the tables are taken from
  uint64_t last_seed = 0;
  unsigned random_seed = 0;
};

template <typename A, typename B, typename Deal>
Agreement CompareNearAWin(Search<A>& a, Search<B>& b, Deal deal_of_seed, NearAWin near) {
  using State = typename A::State;
  Search<A> finder(SearchLimits{near.finder_budget});
  std::mt19937 random(near.random_seed);
  Agreement agreement;
  for (uint64_t seed = 1; agreement.compared < near.tables && seed <= near.last_seed; ++seed) {
    const State deal = deal_of_seed(seed);
    const auto found = finder.Run(deal);
    if (found.outcome != Outcome::kWinnable) continue;
    for (int k = 0; k < 10 && agreement.compared < near.tables; ++k) {
      State table = deal;
      const std::size_t along = random() % (found.line.size() + 1);
      for (std::size_t i = 0; i < along; ++i) A::Apply(table, found.line[i]);
      for (int off = int(random() % 4); off > 0; --off) {
        const auto legal = A::LegalMoves(table);
        if (legal.empty()) break;
        State next = table;
        if (A::Apply(next, legal[int(random() % unsigned(legal.size()))])) table = next;
      }
      const Outcome first = a.Run(table).outcome;
      const Outcome second = b.Run(table).outcome;
      if (first == Outcome::kUnknown || second == Outcome::kUnknown) continue;
      ++agreement.compared;
      agreement.won += first == Outcome::kWinnable;
      agreement.disagreed += first != second;
    }
  }
  return agreement;
}

// Castle's rules as they stand: every reversal a move of its own, the rules' hash, no safe
// move and no move left out; the model's order for the moves the rules and the model share.
struct CastlePlainModel {
  using State = games::castle::Castle;
  using Move = games::castle::Move;
  static auto LegalMoves(const State& s) { return games::castle::LegalMoves(s); }
  static bool Apply(State& s, const Move& m) { return games::castle::Apply(s, m); }
  static bool Won(const State& s) { return s.Won(); }
  static uint64_t Hash(const State& s) { return s.Hash(); }
  static int Priority(const State& s, const Move& m) {
    // The search weighs the moves of one table in a row: the model's list is kept for them.
    thread_local State table;
    thread_local CastleModel::Moves listed;
    if (!(table == s)) {
      table = s;
      listed = CastleModel::LegalMoves(s);
    }
    for (const CastleModel::Move& move : listed)
      if (move == CastleModel::Move{0, m}) return std::max(0, move.order);
    return 0;  // a reversal
  }
  static bool SafeMove(const State&, Move&) { return false; }
};

// Storehouse with its reductions taken away: the rules' hash, every move a branch (the
// model's order, none left out) and no hopeless test. Its safe moves stay: they are checked
// on their own.
struct StorehousePlainModel : testing::WithoutHopeless<StorehouseModel> {
  static uint64_t Hash(const State& s) { return s.table.Hash(); }
  static int Priority(const State& s, const Move& m) {
    return std::max(0, StorehouseModel::Priority(s, m));
  }
};

// The model's reductions against its plain twin, both at `budget`.
template <typename Model, typename Plain, typename Deal>
Agreement ReductionsAgainstPlain(Deal deal_of_seed, int tables, uint64_t budget) {
  Search<Model> reduced(SearchLimits{budget});
  Search<Plain> plain(SearchLimits{budget});
  return CompareNearAWin(reduced, plain, deal_of_seed, NearAWin{tables, budget, 20000, 5});
}

// A model's Hopeless test against the same search without it, on the deals of seeds
// 1..deals: the deals both settle, by the answer without it, those answered apart, and the
// tables on a winning line found without the test that it calls hopeless (there must be none).
struct HopelessAgreement {
  int won = 0, lost = 0, disagreed = 0;
  int cut_on_a_win = 0;
  uint64_t first_cut_seed = 0;  // the first deal where that happened, for the report
};

template <typename Model, typename Deal>
HopelessAgreement CompareHopeless(Deal deal_of_seed, uint64_t deals, uint64_t budget) {
  Search<testing::WithoutHopeless<Model>> without(SearchLimits{budget});
  Search<Model> with(SearchLimits{budget});
  HopelessAgreement result;
  for (uint64_t seed = 1; seed <= deals; ++seed) {
    const typename Model::State deal = deal_of_seed(seed);
    const auto plain = without.Run(deal);
    if (plain.outcome == Outcome::kWinnable) {
      typename Model::State table = deal;
      for (std::size_t i = 0; i <= plain.line.size(); ++i) {
        if (Model::Hopeless(table) && result.cut_on_a_win++ == 0) result.first_cut_seed = seed;
        if (i < plain.line.size()) Model::Apply(table, plain.line[i]);
      }
    }
    const Outcome cut = with.Run(deal).outcome;
    if (plain.outcome == Outcome::kUnknown || cut == Outcome::kUnknown) continue;
    result.won += plain.outcome == Outcome::kWinnable;
    result.lost += plain.outcome == Outcome::kNotWinnable;
    result.disagreed += cut != plain.outcome;
  }
  return result;
}

}  // namespace korvane::solver
