// Calculation under the pty: the deal a run makes, and what its table must look like on the
// terminal. Texts and colours are spelled out here, apart from the drawing code.
#pragma once
#include <cstdint>
#include <string>

#include "e2e/card_screen.h"
#include "games/calculation/calculation_rules.h"

namespace korvane::e2e::calculation {

using games::calculation::Calculation;

// That first game's table after the deal of KORVANE_SEED=seed, by the rules model.
Calculation FirstDeal(uint64_t seed);

// Screen places.
inline constexpr int kFoundationRow = 2;
inline constexpr int kStockRow = 16, kStockColumn = 1;
constexpr int FoundationColumn(int k) { return 11 * k - 10; }
constexpr int PileColumn(int p) { return 11 * p + 34; }
constexpr int PileLetterColumn(int p) { return 11 * p + 38; }
inline std::string PileKey(int p) { return std::string(1, char('A' + p - 1)); }
inline std::string FoundationKey(int k) { return std::string(1, char('W' + k - 1)); }

// The labels ("W".."Z", "Discard Piles", "Next -", "A".."C", "Deck-Q") that are not in the
// highlight colour, leaving out the one `selected` names ("Deck-Q" or a pile letter), which
// must be bright white.
std::string LabelColourMismatch(const pty::PtyTerminal& term, const std::string& selected = "");
// What differs between the screen and the table at rest (no card in hand): the foundations
// with their next ranks, the discard piles fanned (closed up when long), the stock with its
// count or "Done", the labels, the rule rows, the title and the Quit and Help texts.
std::string TableMismatch(const pty::PtyTerminal& term, const Calculation& table);

// A run that has reached a Calculation game.
class CalculationTest : public CardGameTest {
 protected:
  // From the main menu: Calculation's game menu, Play Game, and the deal on the screen;
  // gives the table dealt.
  ::testing::AssertionResult PlayGame(Calculation& dealt);
  ::testing::AssertionResult AwaitTable(const Calculation& table, const std::string& what);
  // `label` bright white, the others in the highlight colour.
  ::testing::AssertionResult AwaitChosen(const std::string& label);
};

}  // namespace korvane::e2e::calculation
