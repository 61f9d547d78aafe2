// What the assist keys need to know of Nestor. Every card lies face up from the deal on and
// nothing is left to chance after it, so a line the solver finds wins for sure and a table it
// finds lost is lost for good.
#pragma once
#include <string>

#include "games/assist/game_assist.h"
#include "games/assist/no_chance_traits.h"
#include "games/nestor/nestor.h"
#include "solver/nestor/nestor_model.h"

namespace korvane::games::assist {

template <>
struct AssistTraits<nestor::NestorGame> : NoChanceTraits<nestor::NestorGame, solver::NestorModel> {
  static void ShowTable(Game& g) { nestor::ShowNestorTable(g); }
  // "A".."G" and their Ctrl+letters light a column's letter, "X".."Z" a reserve card's.
  static void LightStep(Game& g, const std::string& key);
  static void ShowLabels(Game& g) { nestor::ShowNestorLabels(g.ctx); }
  // With no bases, finishing removes the pairs left: the first pair on offer each time, in
  // the order the rules list them, no reversal. "" unless that clears the table.
  static std::string FinishKeys(const Table& table);
};

}  // namespace korvane::games::assist
