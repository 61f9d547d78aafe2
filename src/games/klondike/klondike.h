// Klondike, game 1: the play loop around the rules model — keys and clicks, drawing, labels,
// the stock count, "Done" and the tones.
#pragma once
#include <string>

#include "cards/card_context.h"
#include "games/assist/assist_options.h"
#include "games/assist/game_assist.h"
#include "games/kit/labels.h"
#include "games/klondike/klondike_rules.h"
#include "solver/klondike/klondike_model.h"

namespace korvane::games::klondike {

inline constexpr int kGameNumber = 1;

// One game in play: the table and the caller's score (the number of cards on the bases).
struct KlondikeGame {
  KlondikeGame(cards::CardContext& ctx_in, int& score_in) : ctx(ctx_in), score(score_in) {}
  cards::CardContext& ctx;
  int& score;
  Klondike table;
  assist::AssistState<Klondike, solver::KlondikeModel> assist;  // undo, hints; off unless asked for
};

// Plays one whole game: shuffle, deal, play until Esc, "Q" on a used-up stock, or a win.
void PlayKlondike(cards::CardContext& ctx, int& score, const assist::AssistOptions& assist = {});

// The parts of a game. StartKlondike shuffles, builds the screen and deals card by card;
// ShowKlondikeTable builds the screen for whatever table the game holds (a position set up by
// hand); RunKlondike plays from the screen as it stands until the game ends.
void StartKlondike(KlondikeGame& game);
void ShowKlondikeTable(KlondikeGame& game);
void RunKlondike(KlondikeGame& game);

// "Deck-Q", "Discard-X", "Bases-Z" and the pile letters, in the highlight colour.
void ShowKlondikeLabels(cards::CardContext& ctx);
// The label of the place a key names ("Q", "X", "Z", "A".."G"); nothing for another key.
void WriteKlondikeLabel(cards::CardContext& ctx, const std::string& key, kit::Lit lit);
// After a move has taken its cards off the source (the table `before` is the one it was made
// on): redraws the source, blanking what left and showing a tableau card the rules turned up.
void KlondikeRemoveFromSource(KlondikeGame& game, const Klondike& before, Source source);
// Game 1's mouse handler: a click on a pile, the stock, the bases, Quit or Help becomes its key.
void KlondikeMouse(input::InputContext& ctx, std::string& key);

// Screen places.
inline constexpr int kStockCol = 2, kDiscardCol = 13, kTopRow = 2, kTableauRow = 10;
constexpr int BaseCol(int base) { return 11 * base + 24; }
constexpr int PileCol(int pile) { return 11 * pile - 9; }
constexpr int PileLetterCol(int pile) { return 11 * pile - 5; }

}  // namespace korvane::games::klondike
