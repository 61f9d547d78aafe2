// What every card game looks like under the pty, and the deal a seeded run makes. Card texts
// and colours are spelled out here, independently of the drawing code, so a wrong glyph, index
// or colour shows up as a difference; each game's screen file adds its own layout.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/korvane_session.h"

namespace korvane::e2e {

// The deck of the first game of a run with KORVANE_SEED=seed, bottom first (the top card last):
// the program's own shuffle on a PC of our own, seeded the same way.
std::vector<int16_t> FirstShuffle(uint64_t seed);
// That shuffle as the deal steps take it: deck[1..52], the top card last.
std::array<int16_t, 53> FirstDeck(uint64_t seed);

// Card codes: 1..13 clubs, 14..26 diamonds, 27..39 hearts, 40..52 spades, ace to king.
int RankOf(int card);
bool IsRedCard(int card);
// Its index as drawn in a corner, such as "10♥"; also names cards in failure messages.
std::string CardName(int card);
// The cells its index takes: three for a ten, else two.
int IndexCells(int card);
// A card's top line as drawn: its index, the frame's line, the corner; all that shows of a
// card covered by the next one of a fanned pile.
std::string TopLine(int card);

// `glyph` `count` times over.
std::string Repeat(const std::string& glyph, int count);

// A box as wide as a card with nothing in it.
inline const std::string kBlankBox(10, ' ');
// The card back's lines: the frame with the emblem "", "Tesvik", "", "  QX  ", "" inside
// from its third cell; what the bottom line carries besides the frame is the game's.
extern const std::string kBackTop;
extern const std::string kBackMiddle[5];
extern const std::string kBackBottom;

// The 256-colour entries the host uses for the PC colours the tables are drawn in.
namespace colour {
inline const pty::Colour kBlack = pty::Colour::Indexed(16);
inline const pty::Colour kBlue = pty::Colour::Indexed(19);
inline const pty::Colour kCyan = pty::Colour::Indexed(37);
inline const pty::Colour kRed = pty::Colour::Indexed(124);
inline const pty::Colour kLightGrey = pty::Colour::Indexed(145);
inline const pty::Colour kLightBlue = pty::Colour::Indexed(63);
inline const pty::Colour kLightGreen = pty::Colour::Indexed(83);
inline const pty::Colour kLightRed = pty::Colour::Indexed(203);
inline const pty::Colour kLightMagenta = pty::Colour::Indexed(207);
inline const pty::Colour kYellow = pty::Colour::Indexed(227);
inline const pty::Colour kWhite = pty::Colour::Indexed(231);
}  // namespace colour

// Each check below gives "" when the screen shows what it should, else what it shows instead,
// beginning with `what`.

// The text of `cells` cells at (row, column); the second form for ASCII text, a cell a byte.
std::string TextMismatch(const pty::PtyTerminal& term, int row, int column,
                         const std::string& expected, int cells, const std::string& what);
std::string TextMismatch(const pty::PtyTerminal& term, int row, int column,
                         const std::string& ascii, const std::string& what);
// The colours of the cell at (row, column).
std::string ColourMismatch(const pty::PtyTerminal& term, int row, int column, const pty::Colour& fg,
                           const pty::Colour& bg, const std::string& what);
// `rows` rows of a blank box from (row, column) down.
std::string BlankBoxMismatch(const pty::PtyTerminal& term, int row, int column, int rows,
                             const std::string& what);
// The 10 x 7 box at (row, column) as a face-up card (text and colours).
std::string CardMismatch(const pty::PtyTerminal& term, int row, int column, int card);

// A label of a table, which a source chosen shows in bright white.
struct Label {
  std::string name;
  int row, column;
};
// Its cells in the highlight colour on black, or bright white if it is the one `selected`
// names.
std::string HighlightMismatch(const pty::PtyTerminal& term, const Label& label,
                              const std::string& selected);
std::string HighlightMismatch(const pty::PtyTerminal& term, const std::vector<Label>& labels,
                              const std::string& selected);

// The game's title down the last column, a letter on every other row from `first_row` and
// blanks around it, the letters in light magenta; the second form leaves the colour out.
std::string TitleMismatch(const pty::PtyTerminal& term, const std::string& title, int first_row);
std::string TitleTextMismatch(const pty::PtyTerminal& term, const std::string& title,
                              int first_row);

// Whether the score box stands over the game's last screen with its three lines for `score`.
bool ScoreBoxShown(const pty::PtyTerminal& term, int score, const std::string& rank_title);

// An SGR (1006) report of a right-button click at a 1-based cell, press and release.
std::string RightClick(int row, int column);

// A run that is to reach a card game.
class CardGameTest : public KorvaneTest {
 protected:
  // From the main menu of a run started: `hot_key`, then the game menu titled `name`.
  ::testing::AssertionResult OpenGameMenu(std::string_view hot_key, const std::string& name,
                                          int title_column);
  // Play Game from the game menu, then the whole deal on the screen (`mismatch` empty) and
  // the output at rest.
  ::testing::AssertionResult PlayDeal(const std::function<std::string()>& mismatch,
                                      pty::Millis timeout = pty::kDefaultTimeout);
  // Waits until `mismatch` is empty; the failure message ends with the first difference.
  ::testing::AssertionResult AwaitMatch(const std::function<std::string()>& mismatch,
                                        const std::string& what,
                                        pty::Millis timeout = pty::kDefaultTimeout);
  // The score box over the game's last screen with its three lines for `score`.
  ::testing::AssertionResult AwaitScoreBox(int score, const std::string& rank_title);
};

}  // namespace korvane::e2e
