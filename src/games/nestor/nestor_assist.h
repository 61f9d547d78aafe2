// What the assist keys need to know of Nestor. Every card lies face up from the deal on and
// nothing is left to chance after it, so a line the solver finds wins for sure and a table it
// finds lost is lost for good.
#pragma once
#include <string>

#include "games/assist/game_assist.h"
#include "games/nestor/nestor.h"
#include "games/nestor/nestor_deal.h"
#include "solver/nestor/nestor_model.h"

namespace korvane::games::assist {

template <>
struct AssistTraits<nestor::NestorGame> {
  using Game = nestor::NestorGame;
  using Table = nestor::Nestor;
  using Model = solver::NestorModel;

  static void ShowTable(Game& g) { nestor::ShowNestorTable(g); }
  static const Table& SearchState(const Game& g) { return g.table; }
  // "A".."G" and their Ctrl+letters light a column's letter, "X".."Z" a reserve card's.
  static void LightStep(Game& g, const std::string& key);
  static void ShowLabels(Game& g) { nestor::ShowNestorLabels(g.ctx); }
  // With no bases, finishing removes the pairs left: the first pair on offer each time, in
  // the order the rules list them, no reversal. "" unless that clears the table.
  static std::string FinishKeys(const Table& table);
  static const Table& DealState(const Game&, const nestor::NestorDeal& deal) {
    return deal.table;
  }
  static bool SureLoss(const Game&) { return true; }
};

}  // namespace korvane::games::assist
