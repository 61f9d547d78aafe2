// One whole game as every game plays it: its mouse handler bound for the game's length, then
// its own start (shuffle, screen, deal) and its own play loop.
#pragma once
#include <string>

#include "cards/card_context.h"
#include "games/assist/assist_options.h"
#include "games/kit/game_mouse.h"

namespace korvane::games::kit {

// `mouse(game, key)` turns a click into the game's key; `start` and `run` are the game's own.
template <typename Game, typename Mouse>
void PlayGame(cards::CardContext& ctx, int& score, const assist::AssistOptions& assist,
              int game_number, Mouse mouse, void (*start)(Game&), void (*run)(Game&)) {
  Game game(ctx, score);
  game.assist.options = assist;
  GameMouseBinding binding(ctx, game_number,
                           [&game, mouse](std::string& key) { mouse(game, key); });
  start(game);
  run(game);
}

}  // namespace korvane::games::kit
