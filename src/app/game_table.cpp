/*
 * Pairs a game number with its texts and a callable that plays it, so callers such as the menu
 * loop need no switch over the games.
 */
#include "app/game_table.h"

#include <array>

#include "games/calculation/calculation.h"
#include "games/castle/castle.h"
#include "games/klondike/klondike.h"
#include "games/nestor/nestor.h"
#include "games/storehouse/storehouse.h"

namespace korvane::app {

const GameEntry& Game(int game) {
  // Built on the first call and kept until the program ends, so the returned references stay
  // valid. Slot 0 is empty, which lets game numbers index directly.
  static const std::array<GameEntry, 6> games = {
      GameEntry{},
      GameEntry{"Klondike", " Klondike ",
                [](Context& ctx, int& score) { games::klondike::PlayKlondike(ctx, score); }},
      GameEntry{"Castle", " Castle ",
                [](Context& ctx, int& score) { games::castle::PlayCastle(ctx, score); }},
      GameEntry{"Calculation", " Calculation ",
                [](Context& ctx, int& score) { games::calculation::PlayCalculation(ctx, score); }},
      GameEntry{"Nestor", " Nestor ",
                [](Context& ctx, int& score) { games::nestor::PlayNestor(ctx, score); }},
      GameEntry{"Storehouse", " Storehouse ",
                [](Context& ctx, int& score) { games::storehouse::PlayStorehouse(ctx, score); }},
  };
  // A number outside 1..5, such as 6, yields slot 0, whose play is empty and must not be called.
  return games[(game >= 1 && game <= 5) ? game : 0];
}

}  // namespace korvane::app
