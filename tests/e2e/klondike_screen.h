// Klondike under the pty: the deal a run makes, and what its table must look like on the
// terminal, spelled out independently of the drawing code.
#pragma once
#include <cstdint>
#include <string>

#include "e2e/card_screen.h"
#include "games/klondike/klondike_rules.h"

namespace korvane::e2e::klondike {

using games::klondike::Klondike;

// The first game's table of a run with KORVANE_SEED=seed after the deal, by the rules model.
Klondike FirstDeal(uint64_t seed);

// Screen places of the table.
inline constexpr int kTopRow = 2;  // stock, discard pile and bases: rows 2..8
inline constexpr int kStockColumn = 2;
inline constexpr int kDiscardColumn = 13;
inline constexpr int kTableauRow = 10;
inline constexpr int kLabelRow = 1;
inline constexpr int kLetterRow = 9;
constexpr int BaseColumn(int base) { return 11 * base + 24; }
constexpr int PileColumn(int pile) { return 11 * pile - 9; }
constexpr int LetterColumn(int pile) { return 11 * pile - 5; }
inline std::string PileKey(int pile) { return std::string(1, char('A' + pile - 1)); }

// What differs between the screen and the table at rest (no source chosen): the stock with its
// count or "Done", the discard pile, the bases, the seven piles in their fanned layout, the
// labels, the title and the Quit and Help texts. Empty when the screen shows the table.
std::string TableMismatch(const pty::PtyTerminal& term, const Klondike& table);
// The labels ("Deck-Q", "Discard-X", "Bases-Z", "A".."G") that are not in the highlight colour,
// leaving out the one `selected` names, which must be bright white.
std::string LabelColourMismatch(const pty::PtyTerminal& term, const std::string& selected = "");

// A run that has reached a Klondike game.
class KlondikeTest : public CardGameTest {
 protected:
  // From the main menu of a run started: Klondike's game menu, Play Game, and the whole deal
  // on the screen; gives the table dealt.
  ::testing::AssertionResult PlayGame(Klondike& dealt);
  ::testing::AssertionResult AwaitTable(const Klondike& table, const std::string& what,
                                        pty::Millis timeout = pty::kDefaultTimeout);
  // The score box over the game's last screen, finished, with its three lines for `score`.
  ::testing::AssertionResult AwaitScoreBox(int score, const std::string& rank_title);
};

}  // namespace korvane::e2e::klondike
