// What the assist keys need to know of Calculation: how its table is drawn afresh, which label
// a key names, and when the rest of the game plays itself.
#pragma once
#include <string>

#include "games/assist/game_assist.h"
#include "games/assist/no_chance_traits.h"
#include "games/calculation/calculation.h"
#include "solver/calculation/calculation_model.h"

namespace korvane::games::calculation {

// With the stock used up, the moves from the discard piles' tops to the foundations (no pile
// turned over) that win, as typed ("AW", "CZ", ...), in an order in which each fits; "" while
// the stock holds a card or when no such order wins.
std::string FinishingKeys(const Calculation& table);
// A key step as the solver writes it ("^A" for Ctrl+A) lights what the key names; Ctrl+A ..
// Ctrl+C name their pile as its letter does.
void LightPlaceOfStep(CalculationGame& game, const std::string& step);

}  // namespace korvane::games::calculation

namespace korvane::games::assist {

template <>
struct AssistTraits<calculation::CalculationGame>
    : NoChanceTraits<calculation::CalculationGame, solver::CalculationModel> {
  static void ShowTable(Game& g) { calculation::ShowCalculationTable(g); }
  static void LightStep(Game& g, const std::string& key) { calculation::LightPlaceOfStep(g, key); }
  static void ShowLabels(Game& g) { calculation::ShowCalculationLabels(g.ctx, g.table); }
  static std::string FinishKeys(const Table& table) { return calculation::FinishingKeys(table); }
};

}  // namespace korvane::games::assist
