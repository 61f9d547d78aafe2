// A Castle game on a test PC with the tone recorder attached and its mouse handler bound, and
// hand-built positions.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "games/castle/castle.h"
#include "games/kit/game_mouse.h"
#include "games/klondike/klondike_fixture.h"  // VisiblePage, Differences
#include "input/mouse.h"
#include "platform/audio/null_sink.h"
#include "platform/music_player.h"
#include "support/test_pc.h"

namespace korvane::games::castle {

using cards::kClubs;
using cards::kDiamonds;
using cards::kHearts;
using cards::kSpades;
using klondike::Differences;
using klondike::VisiblePage;

inline constexpr int K = 1760, M = 1568, R = 392;  // key, move and refused tones
inline const std::string kEsc = "\x1b";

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
  std::vector<int> seen(53, 0);
  auto count = [&](std::span<const int8_t> cards) {
    for (int c : cards) {
      if (c < 1 || c > 52) return false;
      ++seen[c];
    }
    return true;
  };
  bool ok = count(t.reserve.cards());
  for (const Base& b : t.bases) ok = ok && count(b.cards());
  for (const Pile& p : t.piles) ok = ok && count(p.cards());
  if (!ok) return "a code outside 1..52";
  for (int c = 1; c <= 52; ++c)
    if (seen[c] != 1)
      return "card " + std::to_string(c) + " is there " + std::to_string(seen[c]) + " times";
  return "";
}

// The screen ShowCastleTable builds for a table, on a PC of its own.
inline std::string RenderedScreen(testing::TestPc& other, const Castle& table, int mono = 0) {
  other.pc->bios.Color(15, 0);
  other.ctx->mono = mono;
  other.ctx->colours = screen::ColourSettingsFor(mono);
  other.ctx->emblem = {"", "Tesvik", "", "  QX  ", ""};
  int score = 0;
  CastleGame g(*other.ctx, score);
  g.table = table;
  ShowCastleTable(g);
  return VisiblePage(other.pc->video);
}
inline std::string RenderedScreen(const Castle& table, int mono = 0) {
  testing::TestPc other;
  return RenderedScreen(other, table, mono);
}

struct CastleFixture : ::testing::Test {
  testing::TestPc t;
  cards::CardContext& ctx = *t.ctx;
  platform::RecordingSink* sink = nullptr;
  int score = -1;
  CastleGame game{ctx, score};
  kit::GameMouseBinding mouse{ctx, kGameNumber,
                              [this](std::string& key) { CastleMouse(game, key); }};
  std::vector<int> helps;

  void SetUp() override {
    ctx.emblem = {"", "Tesvik", "", "  QX  ", ""};
    auto recording = std::make_unique<platform::RecordingSink>(&t.clock);
    sink = recording.get();
    t.pc->AttachTones(std::make_unique<platform::MusicPlayer>(std::move(recording)));
    ctx.show_help = [this](int g) { helps.push_back(g); };
  }

  // Puts a hand-built position on the screen; the tones start afresh.
  void Show(const Castle& position) {
    t.pc->bios.Color(15, 0);  // as a game before this one left it
    game.table = position;
    ShowCastleTable(game);
    sink->Clear();
  }
  // Plays typed keys (one read each) until the game ends.
  void Play(std::string_view keys) {
    t.console.QueueKeys(keys);
    Run(keys);
  }
  // Plays what is queued until the game ends.
  void Run(std::string_view what = "the queued input") {
    try {
      RunCastle(game);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the game did not end after " << what;
    }
  }
  void MouseOn() {
    int present = 0;
    input::MouseInit(ctx, present);
    ASSERT_EQ(present, -1);
  }
};

}  // namespace korvane::games::castle
