// What the assist keys need of Klondike: its drawing, its labels, the solver's view of the
// table and the end of a game that only wants its cards played to the bases. Nothing is left
// to chance after the deal, so a line the solver finds wins and a loss it proves stands.
#pragma once
#include <string>

#include "games/assist/game_assist.h"
#include "games/klondike/klondike.h"
#include "games/klondike/klondike_deal.h"
#include "solver/klondike/klondike_model.h"

namespace korvane::games::klondike {

// The keys that play every remaining card to the bases, lowest first ("XZ", "AZ", ...), once
// the stock is used up and every tableau card is face up; "" before that, or when such moves
// alone do not win.
std::string KlondikeFinishKeys(const Klondike& table);

}  // namespace korvane::games::klondike

namespace korvane::games::assist {

template <>
struct AssistTraits<klondike::KlondikeGame> {
  using Game = klondike::KlondikeGame;
  using Table = klondike::Klondike;
  using Model = solver::KlondikeModel;

  static void ShowTable(Game& g) { klondike::ShowKlondikeTable(g); }
  static const Table& SearchState(const Game& g) { return g.table; }
  static void LightStep(Game& g, const std::string& key) {
    klondike::WriteKlondikeLabel(g.ctx, key, kit::Lit::kYes);
  }
  static void ShowLabels(Game& g) { klondike::ShowKlondikeLabels(g.ctx); }
  static std::string FinishKeys(const Table& table) { return klondike::KlondikeFinishKeys(table); }
  static const Table& DealState(const Game&, const klondike::KlondikeDeal& deal) {
    return deal.table;
  }
  static bool SureLoss(const Game&) { return true; }
};

}  // namespace korvane::games::assist
