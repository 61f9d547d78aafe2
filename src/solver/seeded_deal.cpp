/*
 * Each call builds its own generator from the seed, runs the game's ShuffleAndDeal with it and
 * returns the resulting table. Four games share a template that lets the generator go; Storehouse
 * deals on its own path because its state keeps it.
 */
#include "solver/seeded_deal.h"

#include "games/calculation/calculation_deal.h"
#include "games/castle/castle_deal.h"
#include "games/klondike/klondike_deal.h"
#include "games/nestor/nestor_deal.h"
#include "games/storehouse/storehouse_deal.h"

namespace korvane::solver {
namespace {

// The table of a game's first deal with the seed's generator.
template <typename ShuffleAndDeal>
auto SeededTable(uint64_t seed, ShuffleAndDeal shuffle_and_deal) {
  platform::Generator rng(seed);
  return shuffle_and_deal(cards::Shuffles{rng}).table;
}

}  // namespace

games::klondike::Klondike SeededKlondike(uint64_t seed) {
  return SeededTable(seed, games::klondike::ShuffleAndDeal);
}

games::castle::Castle SeededCastle(uint64_t seed) {
  return SeededTable(seed, games::castle::ShuffleAndDeal);
}

games::calculation::Calculation SeededCalculation(uint64_t seed) {
  return SeededTable(seed, games::calculation::ShuffleAndDeal);
}

games::nestor::Nestor SeededNestor(uint64_t seed) {
  return SeededTable(seed, games::nestor::ShuffleAndDeal);
}

StorehouseModel::State SeededStorehouse(uint64_t seed) {
  platform::Generator rng(seed);
  const auto deal = games::storehouse::ShuffleAndDeal(cards::Shuffles{rng});
  // The generator is copied only after the deal has used it, so a later redeal in
  // StorehouseModel::Apply carries on from that state.
  return StorehouseModel::State{deal.table, rng};
}

}  // namespace korvane::solver
