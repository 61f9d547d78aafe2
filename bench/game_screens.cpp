/*
 * Polls fixed cells of the emulated terminal for signs that a deal or stock change has been drawn,
 * keeping no state between calls.
 */
#include "game_screens.h"

#include <string>

namespace korvane::bench {

bool CastleDealShown(const pty::PtyTerminal& term) {
  return term.Text(2, 1, 10) == "[Help - I]";
}

bool CalculationStockCountShown(const pty::PtyTerminal& term, int count) {
  const std::string text = std::to_string(count);
  return term.Text(22, 8, int(text.size())) == text && term.Text(24, 3, 6) == "Deck-Q";
}

bool CalculationDealShown(const pty::PtyTerminal& term) {
  return CalculationStockCountShown(term, 48);
}

bool NestorDealShown(const pty::PtyTerminal& term) {
  return term.Text(21, 70, 10) == "[Help - I]" && term.Text(25, 58, 1) == "Z";
}

bool StorehouseStockCountShown(const pty::PtyTerminal& term, int count) {
  const std::string text = std::to_string(count);
  // Below ten the corner must follow the digit, or the 3 of 31 would pass for a count of 3.
  return count >= 10 ? term.Text(23, 10, 2) == text
                     : term.Text(23, 10, 1) == text && term.Text(23, 11, 1) == "┘";
}

bool StorehouseDealShown(const pty::PtyTerminal& term) {
  return term.Text(16, 67, 1) == "└" && StorehouseStockCountShown(term, 31);
}

bool StorehouseStockCardTurned(const pty::PtyTerminal& term) {
  // Anything but this corner passes, even a blank cell, so the answer means something only after
  // the deal is shown.
  return term.Text(17, 2, 1) != "┌";
}

}  // namespace korvane::bench
