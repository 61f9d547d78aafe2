// The deal that Play Game deals first in a run with KORVANE_SEED=seed: each game's own deal
// with the generator main() builds from the seed. A fixed seed ignores the clock, so the n-th
// shuffle with that generator is the n-th shuffle of the run.
#pragma once
#include <cstdint>

#include "games/calculation/calculation_rules.h"
#include "games/castle/castle_rules.h"
#include "games/klondike/klondike_rules.h"
#include "games/nestor/nestor_rules.h"
#include "solver/storehouse/storehouse_model.h"

namespace korvane::solver {

games::klondike::Klondike SeededKlondike(uint64_t seed);
games::castle::Castle SeededCastle(uint64_t seed);
games::calculation::Calculation SeededCalculation(uint64_t seed);
games::nestor::Nestor SeededNestor(uint64_t seed);
// With the generator as the deal left it, for the redeals to come.
StorehouseModel::State SeededStorehouse(uint64_t seed);

}  // namespace korvane::solver
