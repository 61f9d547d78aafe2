// How many games there are: they are numbered 1..kGameCount, in the main menu's order. The
// layers below the games need only this; what each game is lives in the catalogue of games
// (games/catalog/game_catalog.h).
#pragma once

namespace korvane::input {

inline constexpr int kGameCount = 5;

constexpr bool IsGameNumber(int game) { return game >= 1 && game <= kGameCount; }

}  // namespace korvane::input
