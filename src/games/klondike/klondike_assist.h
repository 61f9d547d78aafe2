// What the assist keys need of Klondike: its drawing, its labels, the solver's view of the
// table and the end of a game that only wants its cards played to the bases. Nothing is left
// to chance after the deal, so a line the solver finds wins and a loss it proves stands.
#pragma once
#include <string>

#include "games/assist/game_assist.h"
#include "games/assist/no_chance_traits.h"
#include "games/klondike/klondike.h"
#include "solver/klondike/klondike_model.h"

namespace korvane::games::klondike {

// The keys that play every remaining card to the bases, lowest first ("XZ", "AZ", ...), once
// the stock is used up and every tableau card is face up; "" before that, or when such moves
// alone do not win.
std::string KlondikeFinishKeys(const Klondike& table);

}  // namespace korvane::games::klondike

namespace korvane::games::assist {

template <>
struct AssistTraits<klondike::KlondikeGame>
    : NoChanceTraits<klondike::KlondikeGame, solver::KlondikeModel> {
  static void ShowTable(Game& g) { klondike::ShowKlondikeTable(g); }
  static void LightStep(Game& g, const std::string& key) {
    klondike::WriteKlondikeLabel(g.ctx, key, kit::Lit::kYes);
  }
  static void ShowLabels(Game& g) { klondike::ShowKlondikeLabels(g.ctx); }
  static std::string FinishKeys(const Table& table) { return klondike::KlondikeFinishKeys(table); }
};

}  // namespace korvane::games::assist
