// What the assist keys need to know of Storehouse: how a table is drawn afresh, what the
// solver searches from, which label a key lights, and when the game may finish by itself.
// A redeal shuffles with the generator reseeded from the clock, which the solver cannot
// foresee: a line through a redeal is no sure win, and a loss is sure only when it holds
// whatever a redeal deals.
#pragma once
#include <string>

#include "games/assist/game_assist.h"
#include "games/storehouse/storehouse.h"
#include "games/storehouse/storehouse_deal.h"
#include "solver/storehouse/storehouse_model.h"

namespace korvane::games::assist {

template <>
struct AssistTraits<storehouse::StorehouseGame> {
  using Game = storehouse::StorehouseGame;
  using Table = storehouse::Storehouse;
  using Model = solver::StorehouseModel;

  static void ShowTable(Game& g);
  static Model::State SearchState(const Game& g);
  static void LightStep(Game& g, const std::string& key);
  static void ShowLabels(Game& g);
  // With the stock and the discard pile empty, the storehouse's and the piles' cards played
  // to the bases in an order that fits, when that wins; "" otherwise.
  static std::string FinishKeys(const Table& table);
  static Model::State DealState(const Game& g, const storehouse::StorehouseDeal& deal);
  // No redeal left at all (with cards in the stock one may still come), or lost even with
  // the stock and the discard pile open; or the redeals follow the solver's (winnable deals).
  static bool SureLoss(const Game& g);
  static bool SureLossOf(const Table& table);  // the first two
};

}  // namespace korvane::games::assist
