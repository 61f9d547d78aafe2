// Card codes: 1..13 clubs, 14..26 diamonds, 27..39 hearts, 40..52 spades, each from ace to king;
// 0 is a card seen from the back, -1 asks for the card's area to be blanked.
#pragma once
#include <string>

namespace korvane::cards {

inline constexpr int kCardBack = 0;
inline constexpr int kNoCard = -1;
inline constexpr int kCardsInDeck = 52;
inline constexpr int kRanksPerSuit = 13;
inline constexpr int kAce = 1, kJack = 11, kQueen = 12, kKing = 13;

enum Suit { kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3 };

// The code of a card from its suit and rank (1 ace .. 13 king).
constexpr int CardCode(Suit suit, int rank) { return suit * kRanksPerSuit + rank; }

// (code - 1) div 13: 0 clubs, 1 diamonds, 2 hearts, 3 spades.
constexpr int SuitIndex(int card) { return (card - 1) / kRanksPerSuit; }
// 1 ace, 2..10, 11 jack, 12 queen, 13 king.
constexpr int Rank(int card) { return card - kRanksPerSuit * SuitIndex(card); }

// Diamonds and hearts are red; named suit by suit so that no ordering of the suits matters.
constexpr bool IsRed(int card) {
  const int s = SuitIndex(card);
  return s == kDiamonds || s == kHearts;
}
constexpr bool DifferentColours(int a, int b) { return IsRed(a) != IsRed(b); }

// Code page 437 suit symbols: clubs 5, diamonds 4, hearts 3, spades 6.
char SuitSymbol(int card);
// "A", "2" .. "10", "J", "Q", "K".
std::string RankText(int card);

}  // namespace korvane::cards
