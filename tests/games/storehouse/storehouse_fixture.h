// A Storehouse game on a test PC with the tone recorder attached, hand-built positions and
// random deals.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "games/storehouse/storehouse.h"
#include "support/game_fixture.h"
#include "support/test_pc.h"

namespace korvane::games::storehouse {

inline int16_t C(cards::Suit suit, int rank) { return int16_t(cards::CardCode(suit, rank)); }

template <int N>
void Set(kit::FixedPile<N>& pile, std::vector<int16_t> cards) {
  pile.clear();
  for (int16_t c : cards) pile.push_back(c);
}

// The suit's base holding `count` cards: the two and up, the ace as the thirteenth.
inline void FillBase(Storehouse& k, cards::Suit suit, int count) {
  Base& base = k.base(suit + 1);
  base.clear();
  for (int i = 1; i <= count; ++i) base.push_back(C(suit, i == 13 ? 1 : i + 1));
}

// Source helpers for the tests.
inline Source StorehouseSource() { return Source{Place::kStorehouse}; }
inline Source PileSource(int p) { return Source{Place::kPile, int8_t(p)}; }
inline Source StockSource() { return Source{Place::kStock}; }
inline Source DiscardSource() { return Source{Place::kDiscard}; }

// Every move value there is, legal or not, out-of-range pile numbers included.
inline std::vector<Move> AllMoves() {
  std::vector<Source> sources = {StorehouseSource(), StockSource(), DiscardSource()};
  for (int p = 0; p <= kPiles + 1; ++p) sources.push_back(PileSource(p));
  std::vector<Move> all;
  for (const Source& s : sources) {
    all.push_back(Move::ToBases(s));
    for (int p = 0; p <= kPiles + 1; ++p) all.push_back(Move::ToPile(s, p));
    all.push_back(Move{s.place, s.pile, To::kDiscard, 0});
    all.push_back(Move{s.place, s.pile, To::kRedeal, 0});
  }
  return all;
}

// Draws that no move but a redeal asks for.
inline double NoDraw() {
  ADD_FAILURE() << "a move other than a redeal drew a random number";
  return 0.0;
}
inline bool ApplyMove(Storehouse& k, const Move& move) { return Apply(k, move, NoDraw); }

// A table with a little of everything: clubs up to the five, hearts up to the king, the
// diamonds' and spades' twos on the bases; the three of diamonds on top of the storehouse;
// pile A empty, B showing the five of spades, C the ace of clubs, D the six of clubs; the
// king of clubs on top of a stock of three and the ace of hearts on the discard pile.
inline Storehouse SampleTable() {
  Storehouse k;
  FillBase(k, kClubs, 4);
  FillBase(k, kDiamonds, 1);
  FillBase(k, kHearts, 12);
  FillBase(k, kSpades, 1);
  Set(k.storehouse, {C(kClubs, 12), C(kDiamonds, 3)});
  Set(k.pile(2), {C(kSpades, 7), C(kSpades, 5)});
  Set(k.pile(3), {C(kClubs, 1)});
  Set(k.pile(4), {C(kClubs, 8), C(kClubs, 6)});
  Set(k.stock, {C(kSpades, 10), C(kSpades, 4), C(kClubs, 13)});
  Set(k.discard, {C(kDiamonds, 11), C(kHearts, 1)});
  k.redeals_left = 2;
  return k;
}

// A shuffled deck[1..52] from a test generator.
inline cards::Deck RandomDeck(std::mt19937& rng) {
  cards::Deck deck{};
  std::iota(deck.begin() + 1, deck.end(), int16_t(1));
  std::shuffle(deck.begin() + 1, deck.end(), rng);
  return deck;
}

// Every one of the 52 cards exactly once, counted over all piles.
inline std::string CardsOnceEach(const Storehouse& k) {
  testing::CardCount count;
  count.Add(k.stock);
  count.Add(k.discard);
  count.Add(k.storehouse);
  for (const auto& b : k.bases) count.Add(b);
  for (const auto& p : k.piles) count.Add(p);
  return count.EachOnce();
}

// How the shared fixture and RenderedScreen play and draw a Storehouse table.
inline testing::GamePlay<StorehouseGame> PlayOf(const Storehouse&) {
  return {ShowStorehouseTable, RunStorehouse};
}

struct StorehouseFixture : testing::GameFixture<Storehouse> {
  using GameFixture::GameFixture;

  void SetUp() override {
    GameFixture::SetUp();
    input::RegisterGameMouse(ctx, kGameNumber,
                             [this](std::string& key) { StorehouseMouse(ctx, key); });
  }
};

}  // namespace korvane::games::storehouse
