// What the assist needs of a game with nothing left to chance once the cards are dealt (all
// but Storehouse, whose redeals shuffle): the solver searches the table itself, a deal's table
// is the deal's, and a table the solver proves lost stays lost. A game's AssistTraits derive
// from it and add the pieces of their own (games/assist/game_assist.h lists them).
#pragma once

namespace korvane::games::assist {

template <typename GameType, typename ModelType>
struct NoChanceTraits {
  using Game = GameType;
  using Model = ModelType;
  using Table = typename Model::State;

  static const Table& SearchState(const Game& g) { return g.table; }
  template <typename Deal>
  static const Table& DealState(const Game&, const Deal& deal) {
    return deal.table;
  }
  static bool SureLoss(const Game&) { return true; }
};

}  // namespace korvane::games::assist
