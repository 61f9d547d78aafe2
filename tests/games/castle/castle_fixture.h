// A Castle game on a test PC with the tone recorder attached and its mouse handler bound, and
// hand-built positions.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cards/card.h"
#include "games/castle/castle.h"
#include "games/kit/game_mouse.h"
#include "support/game_fixture.h"
#include "support/test_pc.h"

namespace korvane::games::castle {

inline int C(cards::Suit suit, int rank) { return cards::CardCode(suit, rank); }

inline void SetPile(Castle& t, int p, std::initializer_list<int> cards) {
  t.pile(p) = Pile(cards);
}

// The suit's base from the ace up to top_rank.
inline void FillBase(Castle& t, cards::Suit suit, int top_rank) {
  t.base(suit + 1).clear();
  for (int r = 1; r <= top_rank; ++r) t.base(suit + 1).push_back(C(suit, r));
}

// A table with a little of everything: clubs up to the four and the other bases at their
// aces, a reserve of two with the two of hearts on top, an empty pile, pile B already reversed.
inline Castle SampleTable() {
  Castle t;
  FillBase(t, kClubs, 4);
  FillBase(t, kDiamonds, 1);
  FillBase(t, kHearts, 1);
  FillBase(t, kSpades, 1);
  t.reserve = Reserve{C(kSpades, 9), C(kHearts, 2)};
  SetPile(t, 2, {C(kHearts, 10), C(kSpades, 6)});
  t.reversed[1] = true;
  SetPile(t, 3, {C(kDiamonds, 3), C(kClubs, 5)});
  SetPile(t, 4, {C(kHearts, 13), C(kClubs, 6)});
  SetPile(t, 5, {C(kSpades, 2), C(kDiamonds, 8), C(kSpades, 7)});
  SetPile(t, 6, {C(kClubs, 13)});
  SetPile(t, 7, {C(kDiamonds, 2), C(kHearts, 5), C(kSpades, 3)});
  return t;
}

// Every one of the 52 cards exactly once, counted over all piles; "" when so.
inline std::string CardsOnceEach(const Castle& t) {
  testing::CardCount count;
  count.Add(t.reserve.cards());
  for (const Base& b : t.bases) count.Add(b.cards());
  for (const Pile& p : t.piles) count.Add(p.cards());
  return count.EachOnce();
}

// How the shared fixture and RenderedScreen play and draw a Castle table.
inline testing::GamePlay<CastleGame> PlayOf(const Castle&) {
  return {ShowCastleTable, RunCastle};
}

struct CastleFixture : testing::GameFixture<Castle> {
  kit::GameMouseBinding mouse{ctx, kGameNumber,
                              [this](std::string& key) { CastleMouse(game, key); }};
};

}  // namespace korvane::games::castle
