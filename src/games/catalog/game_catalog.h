// The catalogue of games: for each game its number, name, title, main-menu hot keys, help
// file, high-score file and play procedure. The menus, the help screen, the statistics and the
// command line read it; the solver, which may not depend on the play loops, keeps its own
// table of searches by the same numbers (solver/game_solver.cpp).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cards/card_context.h"
#include "games/assist/assist_options.h"
#include "input/game_count.h"

namespace korvane::games {

using input::kGameCount;

struct GameInfo {
  int number = 0;          // 1..kGameCount
  std::string name;        // the main-menu item, the name on the score screen and in reports
  std::string title;       // the name with a blank on each side: game menu and high scores
  std::string hot_keys;    // the main menu's hot keys for the item
  std::string help_file;   // the game's help screen
  std::string score_file;  // the game's high-score table
  // Plays one whole game (with the assist keys when asked for) and sets the score.
  void (*play)(cards::CardContext& ctx, int& score, const assist::AssistOptions& assist) = nullptr;
};

// Games 1..kGameCount in order.
const std::array<GameInfo, kGameCount>& GameCatalog();
// The game of a number 1..kGameCount.
const GameInfo& GameOf(int number);
// A game's number from its name (any case) or its number; nothing for anything else.
std::optional<int> GameOfText(std::string_view text);

}  // namespace korvane::games
