// Klondike under the pty: the deal a run makes, and what its table must look like on the
// terminal. Card texts and colours are spelled out here, independently of the drawing code, so a
// wrong glyph, index or colour shows up as a difference.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "e2e/korvane_session.h"
#include "games/klondike/klondike_rules.h"

namespace korvane::e2e::klondike {

using games::klondike::Klondike;

// The deck of the first game of a run with KORVANE_SEED=seed, bottom first (the top card last):
// the program's own shuffle on a PC of our own, seeded the same way.
std::vector<int16_t> FirstShuffle(uint64_t seed);
// That game's table after the deal, by the rules model.
Klondike FirstDeal(uint64_t seed);

// Card codes: 1..13 clubs, 14..26 diamonds, 27..39 hearts, 40..52 spades, ace to king.
int RankOf(int card);
bool IsRedCard(int card);
// Its index as drawn in a corner, such as "10♥"; also names cards in failure messages.
std::string CardName(int card);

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

// The 256-colour entries the host uses for the PC colours the table is drawn in.
namespace colour {
inline const pty::Colour kBlack = pty::Colour::Indexed(16);
inline const pty::Colour kBlue = pty::Colour::Indexed(19);
inline const pty::Colour kCyan = pty::Colour::Indexed(37);
inline const pty::Colour kRed = pty::Colour::Indexed(124);
inline const pty::Colour kLightGrey = pty::Colour::Indexed(145);
inline const pty::Colour kLightBlue = pty::Colour::Indexed(63);
inline const pty::Colour kLightGreen = pty::Colour::Indexed(83);
inline const pty::Colour kLightMagenta = pty::Colour::Indexed(207);
inline const pty::Colour kYellow = pty::Colour::Indexed(227);
inline const pty::Colour kWhite = pty::Colour::Indexed(231);
}  // namespace colour

// What differs between the screen and the table at rest (no source chosen): the stock with its
// count or "Done", the discard pile, the bases, the seven piles in their fanned layout, the
// labels, the title and the Quit and Help texts. Empty when the screen shows the table.
std::string TableMismatch(const pty::PtyTerminal& term, const Klondike& table);
// What differs in the 10 x 7 box at (row, column) from a face-up card (text and colours).
std::string CardMismatch(const pty::PtyTerminal& term, int row, int column, int card);
// The labels ("Deck-Q", "Discard-X", "Bases-Z", "A".."G") that are not in the highlight colour,
// leaving out the one `selected` names, which must be bright white.
std::string LabelColourMismatch(const pty::PtyTerminal& term, const std::string& selected = "");

// A run that has reached a Klondike game.
class KlondikeTest : public KorvaneTest {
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
