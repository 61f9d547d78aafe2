// A Klondike game on a test PC with the tone recorder attached, and hand-built positions.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card.h"
#include "games/klondike/klondike.h"
#include "support/game_fixture.h"
#include "support/test_pc.h"

namespace korvane::games::klondike {

inline int16_t C(cards::Suit suit, int rank) { return int16_t(cards::CardCode(suit, rank)); }

inline void SetPile(Klondike& k, int p, std::vector<int16_t> down, std::vector<int16_t> up) {
  k.pile(p).cards.clear();
  for (int16_t c : down) k.pile(p).cards.push_back(c);
  for (int16_t c : up) k.pile(p).cards.push_back(c);
  k.pile(p).face_up = int8_t(up.size());
}

// The suit's base from the ace up to top_rank.
inline void FillBase(Klondike& k, cards::Suit suit, int top_rank) {
  k.base(suit + 1).clear();
  for (int r = 1; r <= top_rank; ++r) k.base(suit + 1).push_back(C(suit, r));
}

// A table with a little of everything: a stock of two with the king of clubs on top, the red
// seven on the discard pile, clubs up to the queen and the ace of diamonds on the bases, an
// empty pile, a run of three and a run headed by a king.
inline Klondike SampleTable() {
  Klondike k;
  k.stock = {C(kSpades, 5), C(kClubs, 13)};
  k.discard = {C(kHearts, 2), C(kHearts, 7)};
  FillBase(k, kClubs, 12);
  FillBase(k, kDiamonds, 1);
  SetPile(k, 2, {C(kSpades, 3)}, {C(kClubs, 8)});
  SetPile(k, 3, {}, {C(kDiamonds, 8)});
  SetPile(k, 4, {}, {C(kSpades, 9)});
  SetPile(k, 5, {C(kHearts, 4), C(kClubs, 4)}, {C(kHearts, 9), C(kSpades, 8), C(kDiamonds, 7)});
  SetPile(k, 6, {}, {C(kClubs, 10)});
  SetPile(k, 7, {C(kHearts, 5)}, {C(kDiamonds, 13), C(kSpades, 12)});
  return k;
}

// How the shared fixture and RenderedScreen play and draw a Klondike table.
inline testing::GamePlay<KlondikeGame> PlayOf(const Klondike&) {
  return {ShowKlondikeTable, RunKlondike};
}

struct KlondikeFixture : testing::GameFixture<Klondike> {
  using GameFixture::GameFixture;

  void SetUp() override {
    GameFixture::SetUp();
    input::RegisterGameMouse(ctx, kGameNumber, [this](std::string& key) { KlondikeMouse(ctx, key); });
  }
};

// Every one of the 52 cards exactly once, counted over all piles.
inline std::string CardsOnceEach(const Klondike& k) {
  testing::CardCount count;
  count.Add(k.stock);
  count.Add(k.discard);
  for (const auto& b : k.bases) count.Add(b);
  for (const auto& p : k.piles) count.Add(p.cards);
  return count.EachOnce();
}

}  // namespace korvane::games::klondike
