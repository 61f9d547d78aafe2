// Nestor, game 4: the play loop around the rules model — keys and clicks, the deal shown card
// by card, drawing, labels, the reversal marks and the tones.
#pragma once
#include <string>

#include "cards/card_context.h"
#include "games/assist/assist_options.h"
#include "games/assist/game_assist.h"
#include "games/kit/labels.h"
#include "games/nestor/nestor_rules.h"
#include "solver/nestor/nestor_model.h"

namespace korvane::games::nestor {

inline constexpr int kGameNumber = 4;

// One game in play: the table and the caller's score (the number of cards removed).
struct NestorGame {
  NestorGame(cards::CardContext& ctx_in, int& score_in) : ctx(ctx_in), score(score_in) {}
  cards::CardContext& ctx;
  int& score;
  Nestor table;
  assist::AssistState<Nestor, solver::NestorModel> assist;  // undo, hints; off unless asked for
};

// Plays one whole game: shuffle, deal, play until Esc or the last pair.
void PlayNestor(cards::CardContext& ctx, int& score, const assist::AssistOptions& assist = {});

// The parts of a game. StartNestor shuffles, builds the screen and deals card by card;
// ShowNestorTable builds the screen for whatever table the game holds (a position set up by
// hand); RunNestor plays from the screen as it stands until the game ends.
void StartNestor(NestorGame& game);
void ShowNestorTable(NestorGame& game);
void RunNestor(NestorGame& game);

// The column letters and the reserve letters in the highlight colour; the "*" marks stay.
void ShowNestorLabels(cards::CardContext& ctx);
// The letter of one place, lit while it is the source of a pair (or a hint names it).
void WriteNestorPlaceLabel(cards::CardContext& ctx, const Place& place, kit::Lit lit);
// Reverses column c once a game, through the rules: writes its "*" and redraws the column with
// the mouse cursor hidden. False (nothing drawn) when its reversal is used up.
bool ReverseNestorColumn(NestorGame& game, int c);
// After a pair has left the table, redraws the place one of its cards came from: a column
// shows its new top card, a reserve place goes blank.
void NestorRemoveFromSource(NestorGame& game, const Place& place);
// Game 4's mouse handler: a click on a column, a reserve card or Quit becomes its key, one on
// Help opens the help screen, and a right click on a column reverses it first (once).
void NestorMouse(NestorGame& game, std::string& key);

// Screen places.
inline constexpr int kColumnTopRow = 3;  // card i from the bottom at row i + 2
inline constexpr int kReserveRow = 17;
inline constexpr int kLetterRow = 1, kReserveLetterRow = 25;
constexpr int ColumnCol(int c) { return 11 * c - 10; }
constexpr int ColumnLetterCol(int c) { return 11 * c - 5; }
constexpr int ReversedMarkCol(int c) { return 11 * c - 7; }
constexpr int ReserveCol(int r) { return 22 * r - 12; }
constexpr int ReserveLetterCol(int r) { return 22 * r - 8; }

}  // namespace korvane::games::nestor
