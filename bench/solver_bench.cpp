// The solver's figures: solving seeded deals per game at several node budgets (nodes, time
// and unknowns per deal as counters), the safe moves against the plain search on thousands
// of tables per game, and Klondike's and Nestor's Hopeless test against the search without it
// on thousands of deals (the tests compare hundreds) and Klondike's on random ends of games.
//
//   build/bench/korvane_bench --benchmark_filter=Solve
//   build/bench/korvane_bench --benchmark_filter=SafeMovesAgainstPlain
//   build/bench/korvane_bench --benchmark_filter=HopelessAgainstWithout
//   build/bench/korvane_bench --benchmark_filter=KlondikeReductionsAgainstPlain
//   build/bench/korvane_bench --benchmark_filter=KlondikeHopelessTest
//   build/bench/korvane_bench --benchmark_filter=KlondikeHopelessOnRandomEndgames
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "cards/card.h"
#include "games/catalog/game_catalog.h"

#include "solver/calculation/calculation_model.h"
#include "solver/castle/castle_model.h"
#include "solver/game_solver.h"
#include "solver/klondike/klondike_model.h"
#include "solver/klondike/klondike_plain_model.h"
#include "solver/nestor/nestor_model.h"
#include "solver/search/search.h"
#include "solver/search_agreement.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse/storehouse_model.h"

namespace korvane::solver {
namespace {

// Arguments: game, budget. Each iteration solves the next seed.
void BM_SolveSeed(benchmark::State& state) {
  const int game = int(state.range(0));
  SeedSolver solver(SearchLimits{uint64_t(state.range(1))});
  uint64_t seed = 0, nodes = 0, unknown = 0, won = 0;
  for (auto _ : state) {
    const SeedAnswer answer = solver.Solve(game, ++seed);
    nodes += answer.nodes;
    unknown += answer.outcome == Outcome::kUnknown;
    won += answer.outcome == Outcome::kWinnable;
  }
  state.SetLabel(games::GameOf(game).name);
  state.counters["nodes/deal"] = benchmark::Counter(double(nodes) / double(seed));
  state.counters["unknown%"] = benchmark::Counter(100.0 * double(unknown) / double(seed));
  state.counters["won%"] = benchmark::Counter(100.0 * double(won) / double(seed));
}
BENCHMARK(BM_SolveSeed)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {10000, 50000, 200000, 1000000}})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// Tables on the way to a win and just off it (as the test builds them), compared.
template <typename Model, typename Deal>
void SafeAgainstPlain(benchmark::State& state, Deal deal_of_seed) {
  Search<Model> with_safe(SearchLimits{20000, 4000, true});
  Search<Model> plain(SearchLimits{20000, 4000, false});
  for (auto _ : state) {
    const Agreement a =
        CompareNearAWin(with_safe, plain, deal_of_seed, NearAWin{3000, 20000, 19999, 7});
    state.counters["compared"] = a.compared;
    state.counters["won"] = a.won;
    state.counters["disagreed"] = a.disagreed;
    if (a.disagreed) state.SkipWithError("the safe moves changed an answer");
  }
}
void BM_SafeMovesAgainstPlain(benchmark::State& state) {
  switch (state.range(0)) {
    case 1: SafeAgainstPlain<KlondikeModel>(state, SeededKlondike); break;
    case 2: SafeAgainstPlain<CastleModel>(state, SeededCastle); break;
    case 3: SafeAgainstPlain<CalculationModel>(state, SeededCalculation); break;
    case 4: SafeAgainstPlain<NestorModel>(state, SeededNestor); break;
    case 5: SafeAgainstPlain<StorehouseModel>(state, SeededStorehouse); break;
  }
  state.SetLabel(games::GameOf(int(state.range(0))).name);
}
BENCHMARK(BM_SafeMovesAgainstPlain)->DenseRange(1, 5)->Iterations(1)->Unit(benchmark::kSecond);

// Every deal both answer gets the same answer, and no table on a line won without the test
// is called hopeless.
template <typename Model, typename Deal>
void HopelessAgainstWithout(benchmark::State& state, Deal deal_of_seed) {
  for (auto _ : state) {
    const HopelessAgreement h = CompareHopeless<Model>(deal_of_seed, 3000, 20000);
    state.counters["compared"] = h.won + h.lost;
    state.counters["won"] = h.won;
    state.counters["disagreed"] = h.disagreed + h.cut_on_a_win;
    if (h.disagreed + h.cut_on_a_win) state.SkipWithError("the Hopeless test changed an answer");
  }
}
void BM_HopelessAgainstWithout(benchmark::State& state) {
  if (state.range(0) == 1) HopelessAgainstWithout<KlondikeModel>(state, SeededKlondike);
  else HopelessAgainstWithout<NestorModel>(state, SeededNestor);
  state.SetLabel(games::GameOf(int(state.range(0))).name);
}
BENCHMARK(BM_HopelessAgainstWithout)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

// Klondike's model (folded turns, a pile emptied only to be filled, the multiset hash, the
// hopeless test, the safe moves) against every rule's move a branch, on thousands of tables.
void BM_KlondikeReductionsAgainstPlain(benchmark::State& state) {
  for (auto _ : state) {
    const Agreement a =
        ReductionsAgainstPlain<KlondikeModel, KlondikePlainModel>(SeededKlondike, 3000, 20000);
    state.counters["compared"] = a.compared;
    state.counters["won"] = a.won;
    state.counters["disagreed"] = a.disagreed;
    if (a.disagreed) state.SkipWithError("the reductions changed an answer");
  }
}
BENCHMARK(BM_KlondikeReductionsAgainstPlain)->Iterations(1)->Unit(benchmark::kSecond);

// The time of one hopeless test, on the first tables of seeded deals and the tables one move
// on from them (the search tests each new table it meets).
void BM_KlondikeHopelessTest(benchmark::State& state) {
  std::vector<KlondikeModel::State> tables;
  for (uint64_t seed = 1; seed <= 500; ++seed) {
    const KlondikeModel::State deal = SeededKlondike(seed);
    tables.push_back(deal);
    for (const auto& move : KlondikeModel::LegalMoves(deal)) {
      KlondikeModel::State next = deal;
      if (KlondikeModel::Apply(next, move)) tables.push_back(next);
    }
  }
  std::size_t i = 0, hopeless = 0;
  for (auto _ : state) {
    hopeless += KlondikeModel::Hopeless(tables[i]);
    i = (i + 1) % tables.size();
  }
  state.counters["hopeless%"] = benchmark::Counter(100.0 * double(hopeless) / double(state.iterations()));
}
BENCHMARK(BM_KlondikeHopelessTest)->Unit(benchmark::kMicrosecond);

// A random end of a game: 8 to 24 cards off their bases, shuffled into the stock, the discard
// pile and the seven piles, each pile with a random part of its longest run from the top face
// up. Such tables hold the hopeless test's patterns in many more arrangements than deals do.
KlondikeModel::State RandomEndgame(std::mt19937_64& rng) {
  std::array<int, 4> heights{};
  int off = 0;
  do {
    off = 0;
    for (int& h : heights) off += cards::kRanksPerSuit - (h = int(rng() % 14));
  } while (off < 8 || off > 24);
  KlondikeModel::State k;
  std::vector<int> cards;
  for (int suit = 0; suit < 4; ++suit)
    for (int r = 1; r <= cards::kRanksPerSuit; ++r) {
      const int card = cards::CardCode(cards::Suit(suit), r);
      if (r <= heights[suit]) k.base(suit + 1).push_back(card);
      else cards.push_back(card);
    }
  std::shuffle(cards.begin(), cards.end(), rng);
  const int waste = int(rng() % (off / 2 + 1)), discard = int(rng() % (waste + 1));
  auto next = cards.begin();
  for (int i = 0; i < discard; ++i) k.discard.push_back(*next++);
  for (int i = discard; i < waste; ++i) k.stock.push_back(*next++);
  // Each pile's run from the top: the cards the rules would let lie on one another.
  std::array<int, games::klondike::kPiles + 1> run{};
  for (; next != cards.end(); ++next) {
    const int p = int(rng() % games::klondike::kPiles) + 1;
    const bool fits = !k.pile(p).empty() && games::klondike::FitsOnPile(k, p, *next, *next);
    run[p] = fits ? run[p] + 1 : 1;
    k.pile(p).cards.push_back(*next);
  }
  for (int p = 1; p <= games::klondike::kPiles; ++p)
    if (run[p]) k.pile(p).face_up = int8_t(1 + rng() % run[p]);
  return k;
}

// Every random end the hopeless test calls lost, searched without the test: none may be won.
void BM_KlondikeHopelessOnRandomEndgames(benchmark::State& state) {
  std::mt19937_64 rng(1);
  for (auto _ : state) {
    uint64_t tables = 0, hopeless = 0, lost = 0, unknown = 0, won = 0;
    for (; tables < 10000; ++tables) {
      const KlondikeModel::State k = RandomEndgame(rng);
      if (!KlondikeModel::Hopeless(k)) continue;
      ++hopeless;
      switch (Search<KlondikePlainModel>(SearchLimits{200000, 4000, false}).Run(k).outcome) {
        case Outcome::kNotWinnable: ++lost; break;
        case Outcome::kUnknown: ++unknown; break;
        case Outcome::kWinnable: ++won; break;
      }
    }
    state.counters["tables"] = double(tables);
    state.counters["hopeless"] = double(hopeless);
    state.counters["proved lost"] = double(lost);
    state.counters["unknown"] = double(unknown);
    state.counters["won"] = double(won);
    if (won) state.SkipWithError("the hopeless test called a won table lost");
  }
}
BENCHMARK(BM_KlondikeHopelessOnRandomEndgames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace korvane::solver
