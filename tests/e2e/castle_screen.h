// Castle under the pty: the deal a run makes, and what its table must look like on the
// terminal, spelled out independently of the drawing code.
#pragma once
#include <cstdint>
#include <string>

#include "e2e/card_screen.h"
#include "games/castle/castle_rules.h"

namespace korvane::e2e::castle {

using games::castle::Castle;

// That run's first game after the deal, by the rules model, from the program's own shuffle.
Castle FirstCastleDeal(uint64_t seed);

// Screen places of the table.
inline constexpr int kTopRow = 1;  // the reserve and the bases: rows 1..7
inline constexpr int kReserveColumn = 13;
inline constexpr int kLabelRow = 4;  // "Reserve-Q", "Bases-Z"
inline constexpr int kLetterRow = 8;
inline constexpr int kTableauRow = 9;
constexpr int BaseColumn(int base) { return 11 * base + 24; }
constexpr int PileColumn(int pile) { return 11 * pile - 9; }
constexpr int LetterColumn(int pile) { return 11 * pile - 5; }
constexpr int MarkColumn(int pile) { return 11 * pile - 6; }
inline std::string PileKey(int pile) { return std::string(1, char('A' + pile - 1)); }

// What differs between the screen and the table at rest (no source chosen): the reserve, the
// bases, the fanned piles, the reversal marks, the labels, the title and the Quit and Help
// texts; empty when the screen shows the table. Piles of up to 11 cards (the top card whole).
std::string CastleTableMismatch(const pty::PtyTerminal& term, const Castle& table);
// The labels ("Reserve-Q", "Bases-Z", "A".."G") not in the highlight colour, leaving out the
// one `selected` names, which must be bright white.
std::string CastleLabelMismatch(const pty::PtyTerminal& term, const std::string& selected = "");

class CastleTest : public CardGameTest {
 protected:
  // From the main menu of a run started: Castle's game menu, Play Game, and the whole deal on
  // the screen; gives the table dealt.
  ::testing::AssertionResult PlayCastle(Castle& dealt);
  ::testing::AssertionResult AwaitTable(const Castle& table, const std::string& what);
  ::testing::AssertionResult AwaitChosen(const std::string& label);
  // The score box over the game's last screen with its three lines for `score`.
  ::testing::AssertionResult AwaitScoreBox(int score, const std::string& rank_title);
};

}  // namespace korvane::e2e::castle
