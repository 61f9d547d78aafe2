// Calculation, game 3: the play loop around the rules model — keys and clicks, drawing, the
// labels and the ranks each foundation needs next, the stock count, "Done" and the tones.
#pragma once
#include <string>

#include "cards/card_context.h"
#include "games/assist/assist_options.h"
#include "games/assist/game_assist.h"
#include "games/calculation/calculation_rules.h"
#include "solver/calculation/calculation_model.h"
#include "games/kit/fanned_pile.h"

namespace korvane::games::calculation {

inline constexpr int kGameNumber = 3;

// One game in play: the table and the caller's score (the number of cards on the foundations).
struct CalculationGame {
  CalculationGame(cards::CardContext& ctx_in, int& score_in) : ctx(ctx_in), score(score_in) {}
  cards::CardContext& ctx;
  int& score;
  Calculation table;
  assist::AssistState<Calculation, solver::CalculationModel> assist;  // undo, hints; off unless asked for
};

// Plays one whole game: shuffle, deal, play until Esc, "Q" on a used-up stock, or a win.
// The mouse handler is bound to this game for as long as it lasts.
void PlayCalculation(cards::CardContext& ctx, int& score, const assist::AssistOptions& assist = {});

// The parts of a game. StartCalculation shuffles, builds the screen and deals the four
// starting cards; ShowCalculationTable builds the screen for whatever table the game holds
// (a position set up by hand); RunCalculation plays from the screen as it stands.
void StartCalculation(CalculationGame& game);
void ShowCalculationTable(CalculationGame& game);
void RunCalculation(CalculationGame& game);

// The foundation letters, the "Next -" line, "Discard Piles", the pile letters and "Deck-Q"
// in the highlight colour, then the next ranks.
void ShowCalculationLabels(cards::CardContext& ctx, const Calculation& table);
// Under each foundation the rank it needs next, or "   Done   " once it is complete.
void ShowNextRanks(cards::CardContext& ctx, const Calculation& table);
// Lights the label of the place a key names: "Q" lights "Deck-Q", "A".."C" a discard pile's
// letter, "W".."Z" a foundation's.
void LightPlaceOfKey(cards::CardContext& ctx, const std::string& key);
// After Apply has moved the card in hand off `source` (kStock or a pile): the shared deck
// follows the stock, and the source is drawn as it now is.
void CalculationRemoveFromSource(CalculationGame& game, int source);
// Game 3's mouse handler: a click on a pile, a foundation, the stock, Quit or Help becomes its
// key or opens the help; a right click on a discard pile reverses it first.
void CalculationMouse(CalculationGame& game, std::string& key);

// Screen places.
inline constexpr int kFoundationRow = 2, kStockCol = 1, kStockRow = 16;
inline constexpr int kPileLetterRow = 3, kNextRow = 9, kFoundationLetterRow = 1;
constexpr int FoundationCol(int k) { return 11 * k - 10; }
constexpr int FoundationLetterCol(int k) { return FoundationCol(k) + 4; }
constexpr int PileCol(int p) { return 11 * p + 34; }
constexpr int PileLetterCol(int p) { return 11 * p + 38; }
// A discard pile fans down from row 4 one row a card; from its 17th card it closes up so the
// top card's whole box stays on the screen (rows 19..25).
constexpr kit::FanLayout PileLayout(int p) { return kit::FanLayout{PileCol(p), 4, 19}; }

}  // namespace korvane::games::calculation
