/*
 * Connects the shared assist keys to this game: redraws and labels go to the game's own screen
 * functions, while the solver gets a table together with the game's random generator. FinishKeys
 * plays a copy of the table out through the rules and hands back the keys for it.
 */
#include "games/storehouse/storehouse_assist.h"

#include <algorithm>

#include "games/storehouse/storehouse_keys.h"
#include "solver/storehouse/storehouse_open_stock.h"

namespace korvane::games::assist {

using storehouse::Place;
using storehouse::Source;
using Traits = AssistTraits<storehouse::StorehouseGame>;

void Traits::ShowTable(Game& g) { storehouse::ShowStorehouseTable(g); }

Traits::Model::State Traits::SearchState(const Game& g) {
  return Model::State{g.table, g.ctx.pc.rng};
}

void Traits::LightStep(Game& g, const std::string& key) {
  storehouse::WriteStorehouseLabel(g.ctx, key, kit::Lit::kYes);
}

void Traits::ShowLabels(Game& g) { storehouse::ShowStorehouseLabels(g.ctx); }

std::string Traits::FinishKeys(const Table& table) {
  if (!table.stock.empty() || !table.discard.empty()) return "";
  // Played on a copy, so the game's own table stays as it is.
  Table rest = table;
  std::string keys;
  // A card on a base never keeps another from its own: any card that fits may go first.
  for (bool moved = true; moved;) {
    moved = false;
    Source sources[1 + storehouse::kPiles] = {Source{Place::kStorehouse}};
    for (int p = 1; p <= storehouse::kPiles; ++p) sources[p] = Source{Place::kPile, int8_t(p)};
    for (const Source& source : sources) {
      // A move to the bases draws nothing, so a null draw will do. A card refused now is tried
      // again on the next pass.
      if (!storehouse::Apply(rest, storehouse::Move::ToBases(source), nullptr)) continue;
      keys += storehouse::SourceKey(source) + storehouse::kBasesKey;
      moved = true;
    }
  }
  return rest.Won() ? keys : "";
}

Traits::Model::State Traits::DealState(const Game& g, const storehouse::StorehouseDeal& deal) {
  return Model::State{deal.table, g.ctx.pc.rng};
}

bool Traits::SureLoss(const Game& g) {
  return g.assist.options.DealsWinnable() || SureLossOf(g.table);
}

bool Traits::SureLossOf(const Table& table) {
  // Tested first, so the solver is not asked when no redeal is left.
  return table.redeals_left == 0 ||
         solver::OpenStockOutcome(table) == solver::Outcome::kNotWinnable;
}

}  // namespace korvane::games::assist
