// Nestor under the pty: the deal a run makes, and what its table must look like on the
// terminal: the places, letters and marks of Nestor's table spelled out here, the cards as
// every game's.
#pragma once
#include <cstdint>
#include <string>

#include "e2e/card_screen.h"
#include "games/nestor/nestor_deal.h"
#include "games/nestor/nestor_rules.h"

namespace korvane::e2e::nestor {

using games::nestor::Nestor;

// The first deal of a run with KORVANE_SEED=seed: the program's own deal step, shuffles and
// re-shuffles included, on a PC of our own seeded the same way.
games::nestor::NestorDeal FirstDeal(uint64_t seed);

// Screen places of the table.
inline constexpr int kLetterRow = 1;
inline constexpr int kReserveRow = 17;
inline constexpr int kReserveLetterRow = 25;
constexpr int ColumnColumn(int c) { return 11 * c - 10; }
constexpr int ColumnLetterColumn(int c) { return 11 * c - 5; }
constexpr int MarkColumn(int c) { return 11 * c - 7; }
constexpr int ReserveColumn(int r) { return 22 * r - 12; }
constexpr int ReserveLetterColumn(int r) { return 22 * r - 8; }
inline std::string ColumnKey(int c) { return std::string(1, char('A' + c - 1)); }
inline std::string ReserveKey(int r) { return std::string(1, char('X' + r - 1)); }
inline std::string CtrlKey(int c) { return std::string(1, char(c)); }  // the raw control byte

// What differs between the screen and the table: the seven fanned columns, the reserve, the
// letters (all in the highlight colour but `selected`, bright white), the "*" marks, the title
// and the Quit and Help texts. Empty when the screen shows the table.
std::string TableMismatch(const pty::PtyTerminal& term, const Nestor& table,
                          const std::string& selected = "");

// A run that has reached a Nestor game.
class NestorTest : public CardGameTest {
 protected:
  // From the main menu of a run started: Nestor's game menu, Play Game, and the whole deal on
  // the screen; gives the table dealt.
  ::testing::AssertionResult PlayGame(Nestor& dealt);
  ::testing::AssertionResult AwaitTable(const Nestor& table, const std::string& what,
                                        const std::string& selected = "");
};

}  // namespace korvane::e2e::nestor
