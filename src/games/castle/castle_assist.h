// What the assist keys need to know of Castle: how a table is drawn afresh, what the solver
// searches from, which label a key lights, and when the rest of the game is plain moves to the
// bases. Every card is dealt face up and nothing is dealt later, so the solver's answers hold
// whatever happens next.
#pragma once
#include <string>

#include "games/assist/game_assist.h"
#include "games/assist/no_chance_traits.h"
#include "games/castle/castle.h"
#include "solver/castle/castle_model.h"

namespace korvane::games::castle {

// The keys that play every card left to the bases ("<source>Z" for each), when that alone wins;
// "" when it does not. A card that fits its base keeps fitting until it is played, so the first
// order that fits is as good as any.
std::string CastleFinishKeys(const Castle& table);

}  // namespace korvane::games::castle

namespace korvane::games::assist {

template <>
struct AssistTraits<castle::CastleGame> : NoChanceTraits<castle::CastleGame, solver::CastleModel> {
  static void ShowTable(Game& g) { castle::ShowCastleTable(g); }
  // "^C" (reverse pile C first) lights the letter C, as "C" does.
  static void LightStep(Game& g, const std::string& key);
  static void ShowLabels(Game& g) { castle::ShowCastleLabels(g.ctx); }
  static std::string FinishKeys(const Table& table) { return castle::CastleFinishKeys(table); }
};

}  // namespace korvane::games::assist
