/*
 * Maps a game's number to its search, plays that search on the table a seed deals, and reports the
 * outcome, cost and winning keys. Solve picks the pair of search and deal, and one template does
 * the rest for every game, taking the key text from the game's model. The numbers 1 to 5 tie the
 * name table to the cases in Solve, so both must keep the same order.
 */
#include "solver/game_solver.h"

#include <array>
#include <chrono>
#include <cctype>

#include "solver/calculation_model.h"
#include "solver/castle_model.h"
#include "solver/klondike_model.h"
#include "solver/nestor_model.h"
#include "solver/seeded_deal.h"
#include "solver/storehouse_model.h"

namespace korvane::solver {
namespace {

constexpr std::array<std::string_view, kGames> kNames = {"Klondike", "Castle", "Calculation",
                                                          "Nestor", "Storehouse"};

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter for bytes above 127: tolower is undefined for a negative char.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

template <typename Model>
SeedAnswer Answer(Search<Model>& search, const typename Model::State& deal) {
  // The deal is built before the clock starts and the keys are joined after it stops, so neither
  // counts.
  const auto start = std::chrono::steady_clock::now();
  const SearchResult<typename Model::Move> result = search.Run(deal);
  const auto end = std::chrono::steady_clock::now();
  SeedAnswer answer;
  answer.outcome = result.outcome;
  answer.nodes = result.nodes;
  answer.seconds = std::chrono::duration<double>(end - start).count();
  answer.moves = int(result.line.size());
  for (const auto& move : result.line) answer.keys += Model::Keys(move);
  return answer;
}

}  // namespace

std::string_view GameName(int game) {
  return game >= 1 && game <= kGames ? kNames[game - 1] : std::string_view("?");
}

std::optional<int> GameOfText(std::string_view text) {
  for (int g = 1; g <= kGames; ++g)
    if (SameText(text, kNames[g - 1]) || text == std::to_string(g)) return g;
  return std::nullopt;
}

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

SeedAnswer SeedSolver::Solve(int game, uint64_t seed) {
  switch (game) {
    case 1: return Answer(searches_->klondike, SeededKlondike(seed));
    case 2: return Answer(searches_->castle, SeededCastle(seed));
    case 3: return Answer(searches_->calculation, SeededCalculation(seed));
    case 4: return Answer(searches_->nestor, SeededNestor(seed));
    case 5: return Answer(searches_->storehouse, SeededStorehouse(seed));
  }
  // A number outside 1 to 5 runs no search and gives kUnknown with no keys.
  return SeedAnswer{};
}

std::string TypedBytes(std::string_view keys) {
  std::string bytes;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '^' && i + 1 < keys.size()) {
      // "^C" becomes 'C' - 'A' + 1 = 3, and ++i skips the letter; a '^' that ends the text is
      // copied as it is.
      bytes += char(keys[++i] - 'A' + 1);
    } else {
      bytes += keys[i];
    }
  }
  return bytes;
}

}  // namespace korvane::solver
