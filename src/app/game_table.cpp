#include "app/game_table.h"

#include <array>

#if __has_include("games/klondike/klondike.h")
#include "games/klondike/klondike.h"
#define KORVANE_HAS_KLONDIKE 1
#endif

namespace korvane::app {

const GameEntry& Game(int game) {
  static const std::array<GameEntry, 6> games = {
      GameEntry{},
#ifdef KORVANE_HAS_KLONDIKE
      GameEntry{"Klondike", " Klondike ",
                [](Context& ctx, int& score) { games::klondike::PlayKlondike(ctx, score); }},
#else
      GameEntry{"Klondike", " Klondike ", {}},
#endif
      GameEntry{"Castle", " Castle ", {}},
      GameEntry{"Calculation", " Calculation ", {}},
      GameEntry{"Nestor", " Nestor ", {}},
      GameEntry{"Storehouse", " Storehouse ", {}},
  };
  return games[(game >= 1 && game <= 5) ? game : 0];
}

void RegisterGameMouseHandlers([[maybe_unused]] Context& ctx) {
#ifdef KORVANE_HAS_KLONDIKE
  games::klondike::RegisterKlondikeMouse(ctx);
#endif
}

}  // namespace korvane::app
