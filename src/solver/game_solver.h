// The games behind one door: a game by its number (games/catalog), its deal named by seed,
// solved, and the winning line as the keys a player types.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "solver/search/outcome.h"
#include "solver/search/search.h"

namespace korvane::solver {

struct SeedAnswer {
  Outcome outcome = Outcome::kUnknown;
  uint64_t nodes = 0;
  double seconds = 0;  // the search alone
  int moves = 0;
  std::string keys;  // the winning line as typed: letters in capitals, Ctrl+letter as "^A"
};

// Keeps each game's search (and its memory) from one deal to the next: one per thread.
class SeedSolver {
 public:
  explicit SeedSolver(SearchLimits limits = {});
  ~SeedSolver();
  // Game 1..input::kGameCount; nothing found for any other number.
  SeedAnswer Solve(int game, uint64_t seed);
  // For the deal that Solve has just left unknown: up to `more_nodes` tables more, without
  // searching again what Solve proved lost. The answer counts these tables and time alone.
  SeedAnswer SolveFurther(int game, uint64_t seed, uint64_t more_nodes);

 private:
  struct Searches;
  std::unique_ptr<Searches> searches_;
};

// The keys of a line as the bytes a terminal sends: "^A" becomes Ctrl+A (byte 1).
std::string TypedBytes(std::string_view keys);

}  // namespace korvane::solver
