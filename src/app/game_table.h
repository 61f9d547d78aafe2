// The five games: their names, titles and play procedures.
#pragma once
#include <functional>
#include <string>

#include "app/context.h"

namespace korvane::app {

struct GameEntry {
  std::string name;   // the main menu item and the name given to the score screen
  std::string title;  // the high-score title: the name with a blank on each side
  // Plays one whole game and sets the score.
  std::function<void(Context&, int& score)> play;
};

// Entries 1..5 by game number.
const GameEntry& Game(int game);

}  // namespace korvane::app
