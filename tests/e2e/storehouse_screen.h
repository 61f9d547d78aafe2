// Storehouse under the pty: the deal and the redeals a run makes, and what its table must look
// like on the terminal. Texts and colours are spelled out here, independently of the drawing
// code, so a wrong glyph, place or colour shows up as a difference.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "e2e/klondike_screen.h"
#include "games/storehouse/storehouse_rules.h"

namespace korvane::e2e::storehouse {

using games::storehouse::Storehouse;

// The first game of a run with KORVANE_SEED=seed as the program deals it, and its redeals:
// the program's own shuffles on a PC of our own with a generator seeded the same way.
class SeededRun {
 public:
  explicit SeededRun(uint64_t seed);
  ~SeededRun();
  const Storehouse& dealt() const { return dealt_; }
  // The game's next redeal of `table`, as the program makes it.
  ::testing::AssertionResult Redeal(Storehouse& table);

 private:
  struct Pc;
  std::unique_ptr<Pc> pc_;
  Storehouse dealt_;
};

// Screen places of the table.
inline constexpr int kBaseRow = 1;
inline constexpr int kStorehouseRow = 7, kStorehouseColumn = 2;
inline constexpr int kStockRow = 17, kStockColumn = 2;
inline constexpr int kDiscardRow = 17, kDiscardColumn = 17;
inline constexpr int kLetterRow = 9, kTableauRow = 10;
constexpr int BaseColumn(int base) { return 11 * base + 23; }
constexpr int PileColumn(int pile) { return 11 * pile + 23; }
constexpr int LetterColumn(int pile) { return 11 * pile + 27; }
inline std::string PileKey(int pile) { return std::string(1, char('A' + pile - 1)); }

// What differs between the screen and the table at rest (no source chosen): the bases, the
// storehouse, the four piles fanned (closed up past ten cards), the stock with its count or
// "Re-Shuffle" / "Done", the discard pile, the labels, the title and the Quit and Help texts.
std::string TableMismatch(const pty::PtyTerminal& term, const Storehouse& table);
// The labels not in the highlight colour, leaving out the one `selected` names ("A".."D",
// "Storehouse-S", "Deck-Q", "Discard-X"), which must be bright white.
std::string LabelColourMismatch(const pty::PtyTerminal& term, const std::string& selected = "");

// A run that has reached a Storehouse game; the score box as Klondike's tests await it.
class StorehouseTest : public klondike::KlondikeTest {
 protected:
  // From the main menu: Storehouse's game menu, Play Game and the whole deal on the screen;
  // gives the table dealt.
  ::testing::AssertionResult PlayGame(Storehouse& dealt);
  ::testing::AssertionResult AwaitTable(const Storehouse& table, const std::string& what,
                                        pty::Millis timeout = pty::kDefaultTimeout);
  // The label of `selected` bright white, the others in the highlight colour.
  ::testing::AssertionResult AwaitChosen(const std::string& selected);
  // The stock's top card face up in its place and "Deck-Q" bright white.
  ::testing::AssertionResult AwaitStockChosen(int card);
};

}  // namespace korvane::e2e::storehouse
