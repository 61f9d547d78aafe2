// Storehouse, game 5: the play loop around the rules model — keys and clicks, drawing, labels,
// the stock count, "Re-Shuffle" and "Done", the redeals and the tones.
#pragma once
#include <string>

#include "cards/card_context.h"
#include "games/assist/assist_options.h"
#include "games/assist/game_assist.h"
#include "games/kit/fanned_pile.h"
#include "games/kit/labels.h"
#include "games/storehouse/storehouse_rules.h"
#include "solver/storehouse/storehouse_model.h"

namespace korvane::games::storehouse {

inline constexpr int kGameNumber = 5;

// One game in play: the table and the caller's score (the number of cards on the bases).
struct StorehouseGame {
  StorehouseGame(cards::CardContext& ctx_in, int& score_in) : ctx(ctx_in), score(score_in) {}
  cards::CardContext& ctx;
  int& score;
  Storehouse table;
  assist::AssistState<Storehouse, solver::StorehouseModel> assist;  // undo, hints; off unless asked for
};

// Plays one whole game: shuffle, deal, play until Esc, "Q" on a used-up stock with no redeal
// left, or a win.
void PlayStorehouse(cards::CardContext& ctx, int& score, const assist::AssistOptions& assist = {});

// The parts of a game. StartStorehouse shuffles, builds the screen and deals card by card;
// ShowStorehouseTable builds the screen for whatever table the game holds (a position set up
// by hand); RunStorehouse plays from the screen as it stands until the game ends.
void StartStorehouse(StorehouseGame& game);
void ShowStorehouseTable(StorehouseGame& game);
void RunStorehouse(StorehouseGame& game);

// The pile letters, "Bases-Z", "Storehouse-S", "Deck-Q" and "Discard-X", in the highlight
// colour.
void ShowStorehouseLabels(cards::CardContext& ctx);
// The label of the place a key names ("Z" the bases, or a source's key) written at rest or lit.
void WriteStorehouseLabel(cards::CardContext& ctx, const std::string& key, kit::Lit lit);
// After a move has taken the card in hand off `source`: redraws the source from the table.
void StorehouseRemoveFromSource(StorehouseGame& game, Source source);
// Shuffles the discard pile back into the used-up stock, the generator reseeded from the
// clock first, and mirrors the stock in the shared deck. False when no redeal is left.
bool StorehouseRedeal(StorehouseGame& game);
// Game 5's mouse handler: a click on a pile, the storehouse, the stock, the discard pile, the
// bases or Quit becomes its key; a click on Help shows the help screen at once.
void StorehouseMouse(input::InputContext& ctx, std::string& key);

// Screen places.
inline constexpr int kStorehouseCol = 2, kStorehouseRow = 7;
inline constexpr int kStockCol = 2, kStockRow = 17;
inline constexpr int kDiscardCol = 17, kDiscardRow = 17;
inline constexpr int kBaseRow = 1, kTableauRow = 10, kLetterRow = 9;
// The lowest row a pile's top card takes: its whole box ends on row 25.
inline constexpr int kLastTopRow = 19;
constexpr int BaseCol(int base) { return 11 * base + 23; }
constexpr int PileCol(int pile) { return 11 * pile + 23; }
constexpr int PileLetterCol(int pile) { return 11 * pile + 27; }
constexpr kit::FanLayout PileLayout(int pile) {
  return kit::FanLayout{PileCol(pile), kTableauRow, kLastTopRow};
}

}  // namespace korvane::games::storehouse
