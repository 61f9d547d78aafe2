// Castle, game 2: the play loop around the rules model — keys and clicks, the reversals with
// their marks, drawing, labels and the tones.
#pragma once
#include <string>

#include "cards/card_context.h"
#include "games/assist/assist_options.h"
#include "games/assist/game_assist.h"
#include "games/castle/castle_rules.h"
#include "solver/castle/castle_model.h"
#include "games/kit/fanned_pile.h"
#include "games/kit/labels.h"

namespace korvane::games::castle {

inline constexpr int kGameNumber = 2;

// One game in play: the table and the caller's score (the number of cards on the bases).
struct CastleGame {
  CastleGame(cards::CardContext& ctx_in, int& score_in) : ctx(ctx_in), score(score_in) {}
  cards::CardContext& ctx;
  int& score;
  Castle table;
  assist::AssistState<Castle, solver::CastleModel> assist;  // undo, hints; off unless asked for
};

// Plays one whole game: shuffle, deal, play until Esc or a win. The mouse handler is bound
// for the length of the call.
void PlayCastle(cards::CardContext& ctx, int& score, const assist::AssistOptions& assist = {});

// The parts of a game. StartCastle shuffles, builds the screen and deals card by card;
// ShowCastleTable builds the screen for whatever table the game holds (a position set up by
// hand); RunCastle plays from the screen as it stands until the game ends.
void StartCastle(CastleGame& game);
void ShowCastleTable(CastleGame& game);
void RunCastle(CastleGame& game);

// "Reserve-Q", "Bases-Z" and the pile letters, in the highlight colour.
void ShowCastleLabels(cards::CardContext& ctx);
// The label of the place a key names ("Q", "Z" or a pile's letter), at rest or lit; any other
// key writes nothing.
void WriteCastleLabel(cards::CardContext& ctx, const std::string& key, kit::Lit lit);
// Uses up pile p's reversal, if it is not used up yet: the pile turned upside down, its mark
// "*" written and the pile drawn anew with the mouse cursor hidden. False when it was used up.
bool ReverseCastlePile(CastleGame& game, int pile);
// After a move has placed the top card of `source` (the reserve or pile 1..7), which the rules
// have taken off it: blanks the box the card covered and shows the new top card.
void CastleRemoveFromSource(CastleGame& game, int source);
// Game 2's mouse handler: a click on a pile, the reserve, the bases or Quit becomes its key;
// one on Help opens the help screen; a right click on a pile reverses it first, once.
void CastleMouse(CastleGame& game, std::string& key);

// Screen places.
inline constexpr int kReserveCol = 13, kTopRow = 1, kLetterRow = 8, kTableauRow = 9;
constexpr int BaseCol(int base) { return 11 * base + 24; }
constexpr int PileCol(int pile) { return 11 * pile - 9; }
constexpr int PileLetterCol(int pile) { return 11 * pile - 5; }
constexpr int ReversalMarkCol(int pile) { return 11 * pile - 6; }
// A pile's fan: card c at row c + 8 up to 17 cards; a longer pile closes up so that its top
// card's index row stays on row 25.
constexpr kit::FanLayout PileFan(int pile) {
  return kit::FanLayout{PileCol(pile), kTableauRow, 25};
}

}  // namespace korvane::games::castle
