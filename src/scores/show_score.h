// The score screen after a game: the growing "Score" box with the rank title, a wait for a
// key or a click, then the high-score table when the score enters it.
#pragma once
#include <string>

#include "scores/score_context.h"

namespace korvane::scores {

// The rank title of a score of 0..52 cards ("" outside that range).
std::string RankTitle(int score);

// Sets rank_title, shows the box, waits, and lets a score that beats the table's entry score
// take the player's name into the game's table.
void ShowScore(ScoreContext& ctx, const std::string& game_name, int game, int score);

}  // namespace korvane::scores
