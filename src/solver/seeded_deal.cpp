/*
 * Deals each game by running its own start routine on a throwaway PC, built afresh for each call,
 * and returns the table it leaves.
 */
#include "solver/seeded_deal.h"

#include "cards/card_context.h"
#include "games/calculation/calculation.h"
#include "games/castle/castle.h"
#include "games/klondike/klondike.h"
#include "games/nestor/nestor.h"
#include "games/storehouse/storehouse.h"
#include "platform/pc.h"
#include "platform/scripted_console.h"

namespace korvane::solver {
namespace {

struct HeadlessPc {
  explicit HeadlessPc(uint64_t seed)
      : pc(console, clock, platform::Generator(seed), platform::GameDirectory{}), ctx(pc) {
    ctx.sound_on = 0;
  }
  // Members are built in this order: pc takes the console and clock, and ctx takes pc, so each
  // must stay below what it needs.
  platform::ScriptedConsole console;
  platform::VirtualClock clock;
  platform::Pc pc;
  cards::CardContext ctx;
  int score = 0;
};

template <typename Game, typename Start>
auto StartedTable(uint64_t seed, Start start) {
  HeadlessPc run(seed);
  Game game(run.ctx, run.score);
  start(game);
  // The plain auto return type makes this a copy, so the table outlives run and game.
  return game.table;
}

}  // namespace

games::klondike::Klondike SeededKlondike(uint64_t seed) {
  return StartedTable<games::klondike::KlondikeGame>(seed, games::klondike::StartKlondike);
}

games::castle::Castle SeededCastle(uint64_t seed) {
  return StartedTable<games::castle::CastleGame>(seed, games::castle::StartCastle);
}

games::calculation::Calculation SeededCalculation(uint64_t seed) {
  return StartedTable<games::calculation::CalculationGame>(seed,
                                                           games::calculation::StartCalculation);
}

games::nestor::Nestor SeededNestor(uint64_t seed) {
  return StartedTable<games::nestor::NestorGame>(seed, games::nestor::StartNestor);
}

StorehouseModel::State SeededStorehouse(uint64_t seed) {
  // StartedTable returns only the table and its PC ends with it, so the steps are repeated here to
  // read the generator after the deal.
  HeadlessPc run(seed);
  games::storehouse::StorehouseGame game(run.ctx, run.score);
  games::storehouse::StartStorehouse(game);
  return StorehouseModel::State{game.table, run.pc.rng};
}

}  // namespace korvane::solver
