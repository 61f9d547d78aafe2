// The five games as the benchmarks of the real binary see them: each game's menu (its hot key
// and title), and the screens that tell its deal has ended and its stock's count.
#pragma once
#include "bench_support.h"
#include "pty/pty_terminal.h"

namespace korvane::bench {

inline constexpr GameMenu kKlondikeMenu{"k", " Klondike ", 44};
inline constexpr GameMenu kCastleMenu{"c", " Castle ", 46};
inline constexpr GameMenu kCalculationMenu{"a", " Calculation ", 43};
inline constexpr GameMenu kNestorMenu{"n", " Nestor ", 46};
inline constexpr GameMenu kStorehouseMenu{"S", " Storehouse ", 44};

// Castle's deal has ended once its Help text, written after the last card, shows.
bool CastleDealShown(const pty::PtyTerminal& term);
// Calculation's stock count over its back's bottom line, from column 8; 48 once dealt.
bool CalculationStockCountShown(const pty::PtyTerminal& term, int count);
bool CalculationDealShown(const pty::PtyTerminal& term);
// Nestor's deal has ended once the texts written after its last card show.
bool NestorDealShown(const pty::PtyTerminal& term);
// Storehouse's stock count over its bottom line, from column 10.
bool StorehouseStockCountShown(const pty::PtyTerminal& term, int count);
// Pile D's card (the last one dealt) is whole and the stock's count, written once the game
// waits for its first key, shows.
bool StorehouseDealShown(const pty::PtyTerminal& term);
// The stock's top card lies face up (Q, the stock turn).
bool StorehouseStockCardTurned(const pty::PtyTerminal& term);

}  // namespace korvane::bench
