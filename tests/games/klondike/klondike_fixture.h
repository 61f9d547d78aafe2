// A Klondike game on a test PC with the tone recorder attached, and hand-built positions.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "games/klondike/klondike.h"
#include "platform/audio/null_sink.h"
#include "platform/music_player.h"
#include "support/test_pc.h"

namespace korvane::games::klondike {

using cards::kClubs;
using cards::kDiamonds;
using cards::kHearts;
using cards::kSpades;

inline int16_t C(cards::Suit suit, int rank) { return int16_t(cards::CardCode(suit, rank)); }

inline void SetPile(Klondike& k, int p, std::vector<int16_t> down, std::vector<int16_t> up) {
  k.pile(p).cards.clear();
  for (int16_t c : down) k.pile(p).cards.push_back(c);
  for (int16_t c : up) k.pile(p).cards.push_back(c);
  k.pile(p).face_up = int8_t(up.size());
}

// A pile's cards, bottom first, as a list a failure message can show.
template <int N>
std::vector<int> Cards(const kit::FixedPile<N>& pile) {
  return std::vector<int>(pile.begin(), pile.end());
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

struct KlondikeFixture : ::testing::Test {
  explicit KlondikeFixture(testing::TestPcOptions options = {}) : t(options) {}

  testing::TestPc t;
  cards::CardContext& ctx = *t.ctx;
  platform::RecordingSink* sink = nullptr;
  int score = -1;
  KlondikeGame game{ctx, score};
  std::vector<int> helps;

  void SetUp() override {
    ctx.emblem = {"", "Tesvik", "", "  QX  ", ""};
    auto recording = std::make_unique<platform::RecordingSink>(&t.clock);
    sink = recording.get();
    t.pc->AttachTones(std::make_unique<platform::MusicPlayer>(std::move(recording)));
    ctx.show_help = [this](int g) { helps.push_back(g); };
    input::RegisterGameMouse(ctx, kGameNumber, [this](std::string& key) { KlondikeMouse(ctx, key); });
  }

  // Puts a hand-built position on the screen; the tones start afresh.
  void Show(const Klondike& position) {
    t.pc->bios.Color(15, 0);  // as a game before this one left it
    game.table = position;
    ShowKlondikeTable(game);
    sink->Clear();
  }
  // Plays typed keys (one read each) until the game ends.
  void Play(std::string_view keys) {
    t.console.QueueKeys(keys);
    try {
      RunKlondike(game);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the game did not end after " << keys;
    }
  }
};

// A page as the eye sees it: a blank cell shows only its background colour.
inline std::string VisiblePage(const platform::VideoMemory& video) {
  platform::VideoMemory copy = video;
  for (int r = 1; r <= platform::kRows; ++r) {
    for (int c = 1; c <= platform::kColumns; ++c) {
      platform::Cell cell = copy.GetCell(0, r, c);
      if (cell.ch == ' ') cell.attr &= 0x70;
      copy.SetCell(0, r, c, cell);
    }
  }
  return testing::DumpPage(copy);
}

// "" when two dumps agree, else their first differing lines.
inline std::string Differences(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string la, le, out;
  for (int line = 1, shown = 0; shown < 4; ++line) {
    const bool more_a = bool(std::getline(a, la)), more_e = bool(std::getline(e, le));
    if (!more_a && !more_e) break;
    if (la != le) {
      out += "line " + std::to_string(line) + "\n  actual:   " + la + "\n  expected: " + le + "\n";
      ++shown;
    }
    la.clear(), le.clear();
  }
  return out;
}

// The screen ShowKlondikeTable builds for a table, on a PC of its own.
inline std::string RenderedScreen(testing::TestPc& other, const Klondike& table, int mono = 0) {
  other.pc->bios.Color(15, 0);
  other.ctx->mono = mono;
  other.ctx->colours = screen::ColourSettingsFor(mono);
  other.ctx->emblem = {"", "Tesvik", "", "  QX  ", ""};
  int score = 0;
  KlondikeGame g(*other.ctx, score);
  g.table = table;
  ShowKlondikeTable(g);
  return VisiblePage(other.pc->video);
}
inline std::string RenderedScreen(const Klondike& table, int mono = 0) {
  testing::TestPc other;
  return RenderedScreen(other, table, mono);
}

// Every one of the 52 cards exactly once, counted over all piles.
inline std::string CardsOnceEach(const Klondike& k) {
  std::vector<int> seen(53, 0);
  auto count = [&](const auto& cards) {
    for (int c : cards) {
      if (c < 1 || c > 52) return false;
      ++seen[c];
    }
    return true;
  };
  bool ok = count(k.stock) && count(k.discard);
  for (const auto& b : k.bases) ok = ok && count(b);
  for (const auto& p : k.piles) ok = ok && count(p.cards);
  if (!ok) return "a code outside 1..52";
  for (int c = 1; c <= 52; ++c)
    if (seen[c] != 1)
      return "card " + std::to_string(c) + " is there " + std::to_string(seen[c]) + " times";
  return "";
}

}  // namespace korvane::games::klondike
