/*
 * Solves a seeded deal through a table of functions, one for each game, that pair the game's deal
 * with its own kept search. Solve is SolveFurther with no extra tables, so both take one path:
 * check the number, deal, search, spell the line as keys. The deal is made anew from the seed on
 * each call while the search lives as long as the solver, so going on needs the same game and seed
 * as the call before.
 */
#include "solver/game_solver.h"

#include <array>
#include <chrono>

#include "input/game_count.h"
#include "solver/calculation/calculation_model.h"
#include "solver/castle/castle_model.h"
#include "solver/klondike/klondike_model.h"
#include "solver/nestor/nestor_model.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse/storehouse_model.h"

namespace korvane::solver {
namespace {

// `more_nodes` 0: the deal searched from the start; otherwise the search goes on with so many
// tables more (Search::Continue).
template <typename Model>
SeedAnswer Answer(Search<Model>& search, const typename Model::State& deal,
                  uint64_t more_nodes) {
  const auto start = std::chrono::steady_clock::now();
  const SearchResult<typename Model::Move> result =
      more_nodes == 0 ? search.Run(deal) : search.Continue(deal, more_nodes);
  // Taken before the keys are spelled out, so neither that nor the dealing counts in the seconds.
  const auto end = std::chrono::steady_clock::now();
  SeedAnswer answer;
  answer.outcome = result.outcome;
  answer.nodes = result.nodes;
  answer.seconds = std::chrono::duration<double>(end - start).count();
  // Counts the model's moves, not key presses: a Klondike move that turns the stock twice and then
  // plays a card counts once.
  answer.moves = int(result.line.size());
  for (const auto& move : result.line) answer.keys += Model::Keys(move);
  return answer;
}

}  // namespace

struct SeedSolver::Searches {
  explicit Searches(SearchLimits limits)
      : klondike(limits), castle(limits), calculation(limits), nestor(limits), storehouse(limits) {}
  Search<KlondikeModel> klondike;
  Search<CastleModel> castle;
  Search<CalculationModel> calculation;
  Search<NestorModel> nestor;
  Search<StorehouseModel> storehouse;
};

SeedSolver::SeedSolver(SearchLimits limits) : searches_(std::make_unique<Searches>(limits)) {}
// Defined here because unique_ptr can delete Searches only where the type is complete.
SeedSolver::~SeedSolver() = default;

SeedAnswer SeedSolver::Solve(int game, uint64_t seed) { return SolveFurther(game, seed, 0); }

SeedAnswer SeedSolver::SolveFurther(int game, uint64_t seed, uint64_t more_nodes) {
  // The games' searches by game number, in the catalogue's order.
  using Entry = SeedAnswer (*)(Searches& searches, uint64_t seed, uint64_t more);
  // Entry i serves game i + 1; an entry left out at the end would still compile, as a null
  // pointer.
  static constexpr std::array<Entry, input::kGameCount> kEntries = {
      [](Searches& s, uint64_t seed, uint64_t more) {
        return Answer(s.klondike, SeededKlondike(seed), more);
      },
      [](Searches& s, uint64_t seed, uint64_t more) {
        return Answer(s.castle, SeededCastle(seed), more);
      },
      [](Searches& s, uint64_t seed, uint64_t more) {
        return Answer(s.calculation, SeededCalculation(seed), more);
      },
      [](Searches& s, uint64_t seed, uint64_t more) {
        return Answer(s.nestor, SeededNestor(seed), more);
      },
      [](Searches& s, uint64_t seed, uint64_t more) {
        return Answer(s.storehouse, SeededStorehouse(seed), more);
      },
  };
  // Must precede the lookup: for game 0 the index would wrap round to a huge value.
  if (!input::IsGameNumber(game)) return SeedAnswer{};
  return kEntries[std::size_t(game - 1)](*searches_, seed, more_nodes);
}

std::string TypedBytes(std::string_view keys) {
  std::string bytes;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A caret that ends the string has no letter to join and is passed on as it is.
    if (keys[i] == '^' && i + 1 < keys.size()) {
      // Takes the letter along with its caret: "^CB" gives 67 - 65 + 1 = 3, then B.
      bytes += char(keys[++i] - 'A' + 1);
    } else {
      bytes += keys[i];
    }
  }
  return bytes;
}

}  // namespace korvane::solver
