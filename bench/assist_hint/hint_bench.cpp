// The hint's time on the real clock, and what a winnable deal costs, in each game. The hint is
// timed as the game asks it: one AssistSearch kept for the game, Find (the search and the
// first move's keys) from the table as it stands. The tables are mid-game: a seeded deal,
// then a seeded random number of random legal moves of the rules (tables already won
// are skipped), so every run meets the same tables. A winnable deal is dealt as Play Game
// deals it with winnable deals on: from one fixed-seed generator, shuffled again until the
// search proves a deal winnable in time, at most kMaxDeals deals. It prints one table per
// part; run it on two cores with
//
//   cmake --build build --target korvane_hint_bench
//   taskset -c 0,1 build/bench/korvane_hint_bench [tables per game] [dealings per game]
//
// (defaults 1000 and 1000).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cards/deck.h"
#include "games/assist/assist_search.h"
#include "games/assist/winnable_dealing.h"
#include "games/calculation/calculation_deal.h"
#include "games/castle/castle_deal.h"
#include "games/klondike/klondike_deal.h"
#include "games/nestor/nestor_deal.h"
#include "games/storehouse/storehouse_deal.h"
#include "pc/clock.h"
#include "solver/calculation/calculation_model.h"
#include "solver/castle/castle_model.h"
#include "solver/klondike/klondike_model.h"
#include "solver/nestor/nestor_model.h"
#include "solver/search/search.h"
#include "solver/storehouse/storehouse_model.h"

namespace korvane::bench {
namespace {

using games::assist::AssistSearch;
using games::assist::Hint;
using games::assist::HintKind;
using SteadyClock = std::chrono::steady_clock;

// The answer the player is promised, drawing and tone included.
constexpr double kBoundMs = 250;
// The longest random walk from a deal: about as many moves as a whole game takes.
constexpr int kMaxWalk = 120;
// The random moves off a winning line: a player's few own moves between two hints.
constexpr int kMaxDetour = 3;

double MsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// Nearest rank: the smallest value at or above the fraction p of them.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t rank = std::size_t(std::ceil(p * double(v.size())));
  return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

struct Times {
  std::vector<double> ms;
  void Print() const {
    const auto over = std::count_if(ms.begin(), ms.end(), [](double t) { return t > kBoundMs; });
    std::printf(" %7.2f %7.2f %7.2f %5ld", Percentile(ms, 0.5), Percentile(ms, 0.99),
                ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()), long(over));
  }
};

// The real clock, keeping the longest time between two readings: within one search, the
// longest the search went without looking whether its time was up.
class GapClock final : public platform::Clock {
 public:
  double SecondsSinceMidnight() override { return clock_.SecondsSinceMidnight(); }
  std::string DateText() override { return clock_.DateText(); }
  int64_t MonotonicMs() override { return MonotonicMicroseconds() / 1000; }
  int64_t MonotonicMicroseconds() override {
    const int64_t now = clock_.MonotonicMicroseconds();
    if (last_ != 0) longest_ = std::max(longest_, now - last_);
    last_ = now;
    return now;
  }
  void SleepMicroseconds(int64_t microseconds) override { clock_.SleepMicroseconds(microseconds); }

  // From now on, gaps are counted afresh.
  void Restart() { last_ = 0, longest_ = 0; }
  double longest_ms() const { return double(longest_) / 1000; }

 private:
  platform::SystemClock clock_;
  int64_t last_ = 0;
  int64_t longest_ = 0;
};

// Each game as the bench plays it: its deal from a fixed-seed generator, in the solver's
// state, and the rules' moves a player makes on that state (finer than the model's, which
// fold a run of stock turns into one move: a random walk of those burns the stock at once).
template <typename Model>
struct GameUnderTest;

template <>
struct GameUnderTest<solver::KlondikeModel> {
  static constexpr const char* kName = "Klondike";
  using State = solver::KlondikeModel::State;
  static State Deal(platform::Generator& rng) {
    return games::klondike::ShuffleAndDeal(cards::Shuffles{rng}).table;
  }
  static auto Moves(const State& s) { return games::klondike::LegalMoves(s); }
  static bool Play(State& s, const games::klondike::Move& m) {
    return games::klondike::Apply(s, m);
  }
};
template <>
struct GameUnderTest<solver::CastleModel> {
  static constexpr const char* kName = "Castle";
  using State = solver::CastleModel::State;
  static State Deal(platform::Generator& rng) {
    return games::castle::ShuffleAndDeal(cards::Shuffles{rng}).table;
  }
  static auto Moves(const State& s) { return games::castle::LegalMoves(s); }
  static bool Play(State& s, const games::castle::Move& m) { return games::castle::Apply(s, m); }
};
template <>
struct GameUnderTest<solver::CalculationModel> {
  static constexpr const char* kName = "Calculation";
  using State = solver::CalculationModel::State;
  static State Deal(platform::Generator& rng) {
    return games::calculation::ShuffleAndDeal(cards::Shuffles{rng}).table;
  }
  static auto Moves(const State& s) { return games::calculation::LegalMoves(s); }
  static bool Play(State& s, const games::calculation::Move& m) {
    return games::calculation::Apply(s, m);
  }
};
template <>
struct GameUnderTest<solver::NestorModel> {
  static constexpr const char* kName = "Nestor";
  using State = solver::NestorModel::State;
  static State Deal(platform::Generator& rng) {
    return games::nestor::ShuffleAndDeal(cards::Shuffles{rng}).table;
  }
  static auto Moves(const State& s) { return games::nestor::LegalMoves(s); }
  static bool Play(State& s, const games::nestor::Move& m) { return games::nestor::Apply(s, m); }
};
template <>
struct GameUnderTest<solver::StorehouseModel> {
  static constexpr const char* kName = "Storehouse";
  using State = solver::StorehouseModel::State;
  // With the generator as the deal left it: the redeals draw on from there.
  static State Deal(platform::Generator& rng) {
    const auto deal = games::storehouse::ShuffleAndDeal(cards::Shuffles{rng});
    return {deal.table, rng};
  }
  static auto Moves(const State& s) { return games::storehouse::LegalMoves(s.table); }
  // Through the model, which redeals with the state's generator as the play loop does.
  static bool Play(State& s, const games::storehouse::Move& m) {
    return solver::StorehouseModel::Apply(s, solver::StorehouseModel::Move{0, m});
  }
};

// Up to `count` random legal moves of the rules (fewer when none is left); false when they
// win the table.
template <typename Model>
bool RandomMoves(typename Model::State& table, int count, std::mt19937_64& walk) {
  using Game = GameUnderTest<Model>;
  for (int i = 0; i < count; ++i) {
    const auto legal = Game::Moves(table);
    if (legal.empty()) break;
    auto next = table;
    if (!Game::Play(next, legal[std::uniform_int_distribution<int>(0, legal.size() - 1)(walk)]))
      continue;
    table = next;
    if (Model::Won(table)) return false;
  }
  return true;
}

// From the seed's first deal, a random number of random legal moves; false when the table is
// won on the way (the caller takes the next seed).
template <typename Model>
bool RandomWalk(uint64_t seed, typename Model::State& table) {
  platform::Generator rng(seed);
  table = GameUnderTest<Model>::Deal(rng);
  std::mt19937_64 walk(seed);
  return RandomMoves<Model>(table, std::uniform_int_distribution<int>(1, kMaxWalk)(walk), walk);
}

// A table a player following the hints meets: the seed's deal when the search wins it, a
// random number of the winning line's moves made, then up to kMaxDetour random rules moves;
// false when the deal is not won in the search's default budget or the table is won on the
// way.
template <typename Model>
bool OnWinningLine(uint64_t seed, typename Model::State& table) {
  platform::Generator rng(seed);
  table = GameUnderTest<Model>::Deal(rng);
  static solver::Search<Model> solve{solver::SearchLimits{}};
  const auto result = solve.Run(table);
  if (result.outcome != solver::Outcome::kWinnable) return false;
  std::mt19937_64 walk(seed);
  const auto made = std::uniform_int_distribution<std::size_t>(0, result.line.size() - 1)(walk);
  for (std::size_t i = 0; i < made; ++i)
    if (!Model::Apply(table, result.line[i])) return false;
  return RandomMoves<Model>(table, std::uniform_int_distribution<int>(0, kMaxDetour)(walk), walk) &&
         !Model::Won(table);
}

template <typename Model>
using TableSource = bool (*)(uint64_t seed, typename Model::State& table);

struct HintFigures {
  int tables = 0, moves = 0, lost = 0, not_found = 0, skipped = 0;
  Times times;
  uint64_t slowest_nodes = 0;
  double longest_gap_ms = 0;  // the longest a search went without looking at the clock
};

template <typename Model>
HintFigures TimeHints(int count, TableSource<Model> table_of) {
  GapClock clock;
  AssistSearch<Model> search(clock);
  HintFigures f;
  double slowest = -1;
  for (uint64_t seed = 1; f.tables < count; ++seed) {
    typename Model::State table;
    if (!table_of(seed, table)) {
      ++f.skipped;
      continue;
    }
    clock.Restart();
    const auto start = SteadyClock::now();
    const Hint hint = search.Find(table);
    const double ms = MsSince(start);
    f.longest_gap_ms = std::max(f.longest_gap_ms, clock.longest_ms());
    ++f.tables;
    f.times.ms.push_back(ms);
    f.moves += hint.kind == HintKind::kMove;
    f.lost += hint.kind == HintKind::kLost;
    f.not_found += hint.kind == HintKind::kNotFound;
    if (ms > slowest) {
      slowest = ms;
      f.slowest_nodes = hint.nodes;
    }
  }
  return f;
}

struct DealFigures {
  int dealings = 0, deals = 0, late = 0, gave_up = 0;
  Times times;
};

// Dealing as DealFor deals: the same search kept from one dealing to the next.
template <typename Model>
DealFigures TimeDealings(int count) {
  platform::SystemClock clock;
  AssistSearch<Model> search(clock);
  DealFigures f;
  for (uint64_t seed = 1; f.dealings < count; ++seed) {
    platform::Generator rng(seed);
    const auto start = SteadyClock::now();
    const auto w = games::assist::ShuffleUntilWinnable(
        search, [&rng] { return GameUnderTest<Model>::Deal(rng); },
        [](const auto& state) { return state; });
    f.times.ms.push_back(MsSince(start));
    f.deals += w.dealt;
    f.late += w.cut_off;
    f.gave_up += !w.proved;
    ++f.dealings;
  }
  return f;
}

// The first hint of a game makes the search: its own cost, beside the hint's.
template <typename Model>
Times TimeConstruction(int count) {
  platform::SystemClock clock;
  Times t;
  for (int i = 0; i < count; ++i) {
    const auto start = SteadyClock::now();
    auto search = std::make_unique<AssistSearch<Model>>(clock);
    t.ms.push_back(MsSince(start));
  }
  return t;
}

template <typename Model>
void HintRow(int count, const char* kind, TableSource<Model> table_of) {
  const HintFigures f = TimeHints<Model>(count, table_of);
  const Times made = TimeConstruction<Model>(count);
  std::printf("%-12s %-5s %6d %6d %6d %6d %7d", GameUnderTest<Model>::kName, kind, f.tables,
              f.moves, f.lost, f.not_found, f.skipped);
  f.times.Print();
  std::printf(" %9llu %6.2f %7.1f\n", (unsigned long long)f.slowest_nodes, f.longest_gap_ms,
              1000 * Percentile(made.ms, 0.99));
  std::fflush(stdout);
}

template <typename Model>
void HintRows(int count) {
  HintRow<Model>(count, "walk", RandomWalk<Model>);
  HintRow<Model>(count, "line", OnWinningLine<Model>);
}

template <typename Model>
void DealRow(int count) {
  const DealFigures f = TimeDealings<Model>(count);
  std::printf("%-12s %8d %10.2f %6d %7d", GameUnderTest<Model>::kName, f.dealings,
              double(f.deals) / double(f.dealings), f.late, f.gave_up);
  f.times.Print();
  std::printf("\n");
  std::fflush(stdout);
}

template <typename... Models>
void Run(int tables, int dealings) {
  std::printf(
      "Hint, %d mid-game tables per game and kind (walk: random moves from a deal; line: on a\n"
      "winning line, a few random moves off it), ms. late: not found in time; skipped: won on\n"
      "the way, or (line) a deal not won; over: past %.0f ms; its nodes: the slowest table's;\n"
      "gap: the longest a search went between looks at the clock (every %llu tables); made µs:\n"
      "p99 of making the search\n",
      tables, kBoundMs, (unsigned long long)solver::kTimeCheckNodes);
  std::printf("%-12s %-5s %6s %6s %6s %6s %7s %7s %7s %7s %5s %9s %6s %7s\n", "game", "kind",
              "tables", "move", "lost", "late", "skipped", "p50", "p99", "max", "over",
              "its nodes", "gap", "made µs");
  (HintRows<Models>(tables), ...);
  std::printf("\nWinnable deals, %d dealings per game (ms for the whole dealing; late: deals the clock\n"
              "cut off; gave up: %d deals, none proved)\n",
              dealings, games::assist::kMaxDeals);
  std::printf("%-12s %8s %10s %6s %7s %7s %7s %7s %5s\n", "game", "dealings", "deals/one",
              "late", "gave up", "p50", "p99", "max", "over");
  (DealRow<Models>(dealings), ...);
}

}  // namespace
}  // namespace korvane::bench

int main(int argc, char** argv) {
  const int tables = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int dealings = argc > 2 ? std::atoi(argv[2]) : 1000;
  if (tables <= 0 || dealings <= 0) {
    std::fprintf(stderr, "usage: %s [tables per game] [dealings per game]\n", argv[0]);
    return 2;
  }
  using namespace korvane::solver;
  korvane::bench::Run<KlondikeModel, CastleModel, CalculationModel, NestorModel,
                      StorehouseModel>(tables, dealings);
  return 0;
}
