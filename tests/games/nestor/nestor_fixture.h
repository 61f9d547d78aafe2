// A Nestor game on a test PC with the tone recorder attached, and hand-built positions.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/card.h"
#include "games/klondike/klondike_fixture.h"
#include "games/nestor/nestor.h"
#include "platform/audio/null_sink.h"
#include "platform/music_player.h"
#include "support/test_pc.h"

namespace korvane::games::nestor {

using cards::kClubs;
using cards::kDiamonds;
using cards::kHearts;
using cards::kSpades;
using klondike::Differences;
using klondike::VisiblePage;

// The pitches of the game's tones: "L64A" a key, "L64G" a partner key or a card dealt,
// "<<L64B>>" a pair refused.
constexpr int kKeyHz = 1760, kMoveHz = 1568, kNoPairHz = 494;

inline int C(cards::Suit suit, int rank) { return cards::CardCode(suit, rank); }

inline void SetColumn(Nestor& n, int c, std::vector<int> cards_bottom_first) {
  n.column(c).clear();
  for (int card : cards_bottom_first) n.column(c).push_back(card);
}

template <int N>
std::vector<int> Cards(const kit::FixedPile<N>& pile) {
  return std::vector<int>(pile.begin(), pile.end());
}

// A position part way through a game, its 52 cards all accounted for: the three of clubs on
// column B with the three of hearts as reserve card Y, column D empty, column G a single card,
// reserve card Z removed, and 24 cards removed before.
inline Nestor SampleTable() {
  Nestor n;
  SetColumn(n, 1, {C(kSpades, 9), C(kHearts, 12), C(kClubs, 5)});
  SetColumn(n, 2, {C(kDiamonds, 8), C(kClubs, 10), C(kSpades, 4), C(kHearts, 1), C(kClubs, 3)});
  SetColumn(n, 3, {C(kHearts, 7), C(kSpades, 13), C(kDiamonds, 2), C(kSpades, 6), C(kClubs, 9),
                   C(kHearts, 4), C(kDiamonds, 5)});
  SetColumn(n, 5, {C(kClubs, 13), C(kDiamonds, 6), C(kSpades, 10), C(kHearts, 9)});
  SetColumn(n, 6, {C(kDiamonds, 11), C(kHearts, 2), C(kClubs, 8), C(kDiamonds, 12), C(kSpades, 1),
                   C(kHearts, 11)});
  SetColumn(n, 7, {C(kSpades, 7)});
  n.reserve(1).push_back(C(kDiamonds, 9));
  n.reserve(2).push_back(C(kHearts, 3));
  return n;
}

struct NestorFixture : ::testing::Test {
  explicit NestorFixture(testing::TestPcOptions options = {}) : t(options) {}

  testing::TestPc t;
  cards::CardContext& ctx = *t.ctx;
  platform::RecordingSink* sink = nullptr;
  int score = -1;
  NestorGame game{ctx, score};
  std::vector<int> helps;

  void SetUp() override {
    ctx.emblem = {"", "Tesvik", "", "  QX  ", ""};
    auto recording = std::make_unique<platform::RecordingSink>(&t.clock);
    sink = recording.get();
    t.pc->AttachTones(std::make_unique<platform::MusicPlayer>(std::move(recording)));
    ctx.show_help = [this](int g) { helps.push_back(g); };
    input::RegisterGameMouse(ctx, kGameNumber, [this](std::string& key) { NestorMouse(game, key); });
  }

  // Puts a hand-built position on the screen; the tones start afresh.
  void Show(const Nestor& position) {
    t.pc->bios.Color(15, 0);  // as a game before this one left it
    game.table = position;
    ShowNestorTable(game);
    sink->Clear();
  }
  // Plays keys (one read each) until the game ends.
  void Play(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) t.console.QueueKey(key);
    try {
      RunNestor(game);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the game did not end";
    }
  }
};

// The screen ShowNestorTable builds for a table, on a PC of its own.
inline std::string RenderedScreen(testing::TestPc& other, const Nestor& table, int mono = 0) {
  other.pc->bios.Color(15, 0);
  other.ctx->mono = mono;
  other.ctx->colours = screen::ColourSettingsFor(mono);
  other.ctx->emblem = {"", "Tesvik", "", "  QX  ", ""};
  int score = 0;
  NestorGame g(*other.ctx, score);
  g.table = table;
  ShowNestorTable(g);
  return VisiblePage(other.pc->video);
}
inline std::string RenderedScreen(const Nestor& table, int mono = 0) {
  testing::TestPc other;
  return RenderedScreen(other, table, mono);
}

// Whether each of the 52 cards is on the table at most once, and the table holds `in_play`.
inline std::string CardsAtMostOnce(const Nestor& n) {
  std::vector<int> seen(53, 0);
  auto count = [&](const auto& cards) {
    for (int c : cards) {
      if (c < 1 || c > 52) return false;
      ++seen[c];
    }
    return true;
  };
  bool ok = true;
  for (const auto& column : n.columns) ok = ok && count(column);
  for (const auto& reserve : n.reserves) ok = ok && count(reserve);
  if (!ok) return "a code outside 1..52";
  for (int c = 1; c <= 52; ++c)
    if (seen[c] > 1) return "card " + std::to_string(c) + " is there " + std::to_string(seen[c]) + " times";
  return "";
}

// No card of a column lies directly on a card of its own rank.
inline std::string NoCardOnItsOwnRank(const Nestor& n) {
  for (int c = 1; c <= kColumns; ++c) {
    const Column& column = n.column(c);
    for (int i = 1; i < column.size(); ++i)
      if (cards::Rank(column[i]) == cards::Rank(column[i - 1]))
        return "column " + std::to_string(c) + " card " + std::to_string(i + 1);
  }
  return "";
}

}  // namespace korvane::games::nestor
