#include "app/game_table.h"

#include <array>

#include "games/castle/castle.h"
#include "games/klondike/klondike.h"

namespace korvane::app {

const GameEntry& Game(int game) {
  static const std::array<GameEntry, 6> games = {
      GameEntry{},
      GameEntry{"Klondike", " Klondike ",
                [](Context& ctx, int& score) { games::klondike::PlayKlondike(ctx, score); }},
      GameEntry{"Castle", " Castle ",
                [](Context& ctx, int& score) { games::castle::PlayCastle(ctx, score); }},
      GameEntry{"Calculation", " Calculation ", {}},
      GameEntry{"Nestor", " Nestor ", {}},
      GameEntry{"Storehouse", " Storehouse ", {}},
  };
  return games[(game >= 1 && game <= 5) ? game : 0];
}

void RegisterGameMouseHandlers(Context& ctx) { games::klondike::RegisterKlondikeMouse(ctx); }

}  // namespace korvane::app
