// What every game's unit tests build on: the game on a test PC with its tones recorded, the
// page as the eye sees it, the table's fresh screen to compare it with, and card counts over
// a table's piles. Each game's fixture says how its table is played with a function
// PlayOf(const Table&), found by the table's type, and adds its own hand-built positions; the
// games' tests call these helpers, the suits, and the keys, tones and card indexes of
// support/ by their plain names.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cards/card.h"
#include "cards/card_context.h"
#include "games/kit/fixed_pile.h"
#include "input/mouse.h"
#include "host/audio/null_sink.h"
#include "support/recording_sink.h"
#include "pc/music_player.h"
#include "support/scripted_console.h"
#include "pc/video_memory.h"
#include "screen/screen_context.h"
#include "support/card_index.h"
#include "support/keys.h"
#include "support/test_pc.h"
#include "support/tones.h"

namespace korvane::testing {

// The card-back emblem every test table is drawn with.
inline const std::array<std::string, 5> kTestEmblem = {"", "Tesvik", "", "  QX  ", ""};

// How a table is played: by a Game (made from the context and the score it keeps), `show`
// drawing the table at rest and `run` playing until the game ends.
template <class G>
struct GamePlay {
  using Game = G;
  void (*show)(G&);
  void (*run)(G&);
};
// The game that plays a table, by the table's PlayOf.
template <class Table>
using GameOf = typename decltype(PlayOf(std::declval<const Table&>()))::Game;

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
  return DumpPage(copy);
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

// The screen the game draws for a table at rest, on a PC of its own, in colour or (mono 1)
// in monochrome.
template <class Table>
std::string RenderedScreen(TestPc& other, const Table& table, int mono = 0) {
  other.pc->bios.Color(15, 0);
  other.ctx->mono = mono;
  other.ctx->colours = screen::ColourSettingsFor(mono);
  other.ctx->emblem = kTestEmblem;
  int score = 0;
  GameOf<Table> g(*other.ctx, score);
  g.table = table;
  PlayOf(table).show(g);
  return VisiblePage(other.pc->video);
}
template <class Table>
std::string RenderedScreen(const Table& table, int mono = 0) {
  TestPc other;
  return RenderedScreen(other, table, mono);
}

// A pile's cards, bottom first, as a list a failure message can show.
template <int N>
std::vector<int> Cards(const games::kit::FixedPile<N>& pile) {
  return std::vector<int>(pile.begin(), pile.end());
}

// The cards of a table counted pile by pile, to tell whether each of the 52 is there once.
class CardCount {
 public:
  template <class Pile>
  void Add(const Pile& cards) {
    for (int c : cards) {
      if (c < 1 || c > 52)
        outside_ = true;
      else
        ++seen_[std::size_t(c)];
    }
  }
  // "" when every card was counted exactly once, else what was wrong first.
  std::string EachOnce() const { return Fault(false); }
  // "" when no card was counted twice (and none was out of range).
  std::string NoneTwice() const { return Fault(true); }

 private:
  std::string Fault(bool missing_allowed) const {
    if (outside_) return "a code outside 1..52";
    for (int c = 1; c <= 52; ++c) {
      const int n = seen_[std::size_t(c)];
      if (n > 1 || (n == 0 && !missing_allowed))
        return "card " + std::to_string(c) + " is there " + std::to_string(n) + " times";
    }
    return "";
  }
  std::array<int, 53> seen_{};
  bool outside_ = false;
};

// A game on a test PC with the tone recorder attached and the help requests noted.
template <class Table>
struct GameFixture : ::testing::Test {
  explicit GameFixture(TestPcOptions options = {}) : t(options) {}

  TestPc t;
  cards::CardContext& ctx = *t.ctx;
  platform::RecordingSink* sink = nullptr;
  int score = -1;
  GameOf<Table> game{ctx, score};
  std::vector<int> helps;

  void SetUp() override {
    ctx.emblem = kTestEmblem;
    auto recording = std::make_unique<platform::RecordingSink>(&t.clock);
    sink = recording.get();
    t.pc->AttachTones(std::make_unique<platform::MusicPlayer>(std::move(recording)));
    ctx.show_help = [this](int g) { helps.push_back(g); };
  }

  // Puts a hand-built position on the screen; the tones start afresh.
  void Show(const Table& position) {
    t.pc->bios.Color(15, 0);  // as a game before this one left it
    game.table = position;
    PlayOf(position).show(game);
    sink->Clear();
  }
  // Plays typed keys (one read each) until the game ends.
  void Play(std::string_view keys) {
    t.console.QueueKeys(keys);
    Run(keys);
  }
  // Plays keys, each a read of its own, until the game ends.
  void Play(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) t.console.QueueKey(key);
    Run();
  }
  // Plays what is queued until the game ends.
  void Run(std::string_view what = "the queued input") {
    try {
      PlayOf(game.table).run(game);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the game did not end after " << what;
    }
  }
  // The game in monochrome from here on, as a mono setting gives it.
  void UseMono() {
    ctx.mono = 1;
    ctx.colours = screen::ColourSettingsFor(1);
  }
  // The mouse driver started, as the program starts it when the host reports a pointer.
  void MouseOn() {
    int present = 0;
    input::MouseInit(ctx, present);
    ASSERT_EQ(present, -1);
  }
};

}  // namespace korvane::testing

namespace korvane::games {
using cards::kClubs;
using cards::kDiamonds;
using cards::kHearts;
using cards::kSpades;
using testing::Cards;
using testing::CornerIndex;
using testing::Differences;
using testing::Index;
using testing::K;
using testing::kEsc;
using testing::Keys;
using testing::kKeyHz;
using testing::kLowAHz;
using testing::kLowBHz;
using testing::kLowGHz;
using testing::kMoveHz;
using testing::kRefusedHz;
using testing::M;
using testing::R;
using testing::RenderedScreen;
using testing::VisiblePage;
}  // namespace korvane::games
