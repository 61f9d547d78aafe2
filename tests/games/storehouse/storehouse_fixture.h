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
#include "games/klondike/klondike_fixture.h"
#include "games/storehouse/storehouse.h"
#include "platform/audio/null_sink.h"
#include "platform/music_player.h"
#include "support/test_pc.h"

namespace korvane::games::storehouse {

using cards::kClubs;
using cards::kDiamonds;
using cards::kHearts;
using cards::kSpades;

// The tones: "L64A", "L64G", "<<L64G>>", "<<L64A>>".
inline constexpr int kKeyHz = 1760, kMoveHz = 1568, kLowGHz = 392, kLowAHz = 440;

inline int16_t C(cards::Suit suit, int rank) { return int16_t(cards::CardCode(suit, rank)); }

template <int N>
void Set(kit::FixedPile<N>& pile, std::vector<int16_t> cards) {
  pile.clear();
  for (int16_t c : cards) pile.push_back(c);
}

// A pile's cards, bottom first, as a list a failure message can show.
template <int N>
std::vector<int> Cards(const kit::FixedPile<N>& pile) {
  return std::vector<int>(pile.begin(), pile.end());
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
inline Deck RandomDeck(std::mt19937& rng) {
  Deck deck{};
  std::iota(deck.begin() + 1, deck.end(), int16_t(1));
  std::shuffle(deck.begin() + 1, deck.end(), rng);
  return deck;
}

// Every one of the 52 cards exactly once, counted over all piles.
inline std::string CardsOnceEach(const Storehouse& k) {
  std::vector<int> seen(53, 0);
  bool in_range = true;
  auto count = [&](const auto& cards) {
    for (int c : cards) {
      if (c < 1 || c > 52) in_range = false;
      else ++seen[c];
    }
  };
  count(k.stock);
  count(k.discard);
  count(k.storehouse);
  for (const auto& b : k.bases) count(b);
  for (const auto& p : k.piles) count(p);
  if (!in_range) return "a code outside 1..52";
  for (int c = 1; c <= 52; ++c)
    if (seen[c] != 1)
      return "card " + std::to_string(c) + " is there " + std::to_string(seen[c]) + " times";
  return "";
}

struct StorehouseFixture : ::testing::Test {
  explicit StorehouseFixture(testing::TestPcOptions options = {}) : t(options) {}

  testing::TestPc t;
  cards::CardContext& ctx = *t.ctx;
  platform::RecordingSink* sink = nullptr;
  int score = -1;
  StorehouseGame game{ctx, score};
  std::vector<int> helps;

  void SetUp() override {
    ctx.emblem = {"", "Tesvik", "", "  QX  ", ""};
    auto recording = std::make_unique<platform::RecordingSink>(&t.clock);
    sink = recording.get();
    t.pc->AttachTones(std::make_unique<platform::MusicPlayer>(std::move(recording)));
    ctx.show_help = [this](int g) { helps.push_back(g); };
    input::RegisterGameMouse(ctx, kGameNumber,
                             [this](std::string& key) { StorehouseMouse(ctx, key); });
  }

  void UseMono() {
    ctx.mono = 1;
    ctx.colours = screen::ColourSettingsFor(1);
  }
  // Puts a hand-built position on the screen; the tones start afresh.
  void Show(const Storehouse& position) {
    t.pc->bios.Color(15, 0);  // as a game before this one left it
    game.table = position;
    ShowStorehouseTable(game);
    sink->Clear();
  }
  // Plays keys (each a read of its own) until the game ends.
  void Play(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) t.console.QueueKey(key);
    try {
      RunStorehouse(game);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the game did not end";
    }
  }
  void Play(std::string_view keys) {
    std::vector<std::string> each;
    for (char c : keys) each.push_back(std::string(1, c));
    Play(each);
  }
};

// Pages compared as the eye sees them, as for Klondike.
using klondike::Differences;
using klondike::VisiblePage;

// The screen ShowStorehouseTable builds for a table, on a PC of its own.
inline std::string RenderedScreen(testing::TestPc& other, const Storehouse& table, int mono = 0) {
  other.pc->bios.Color(15, 0);
  other.ctx->mono = mono;
  other.ctx->colours = screen::ColourSettingsFor(mono);
  other.ctx->emblem = {"", "Tesvik", "", "  QX  ", ""};
  int score = 0;
  StorehouseGame g(*other.ctx, score);
  g.table = table;
  ShowStorehouseTable(g);
  return VisiblePage(other.pc->video);
}
inline std::string RenderedScreen(const Storehouse& table, int mono = 0) {
  testing::TestPc other;
  return RenderedScreen(other, table, mono);
}

}  // namespace korvane::games::storehouse
