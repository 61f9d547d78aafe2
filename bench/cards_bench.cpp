// Figures of the cards layer and Klondike on the emulated PC with a scripted console and a
// virtual clock (no terminal, sound off): the time of a whole deal (shuffle, screen, 28 cards),
// of one card drawn, and of one move through the play loop (its two keys and the Esc that
// ends the game), with the number of page cells the move changed. Run with
//
//   cmake -S . -B build-bench -DKORVANE_TESTS=OFF &&
//     cmake --build build-bench --target korvane_bench &&
//     build-bench/bench/korvane_bench --benchmark_filter='Klondike|DrawCard'
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/context.h"
#include "cards/card.h"
#include "cards/draw_card.h"
#include "games/klondike/klondike.h"
#include "pc/clock.h"
#include "dos/dos_files.h"
#include "pc/pc.h"
#include "support/scripted_console.h"
#include "pc/video_memory.h"

namespace {

using namespace korvane;
using games::klondike::KlondikeGame;

struct Machine {
  platform::ScriptedConsole console;
  platform::VirtualClock clock;
  platform::Pc pc{console, clock, platform::Generator(1), platform::GameDirectory()};
  app::Context ctx{pc};
  Machine() {
    ctx.emblem = {"", "Tesvik", "", "  QX  ", ""};
    ctx.sound_on = 0;
  }
};

int CellsChanged(const platform::VideoMemory& before, const platform::VideoMemory& after) {
  int n = 0;
  for (int i = 0; i < platform::kRows * platform::kColumns; ++i)
    if (!(before.GetCellAt(0, i) == after.GetCellAt(0, i))) ++n;
  return n;
}

void BM_KlondikeDealSoundOff(benchmark::State& state) {
  Machine m;
  int score = 0;
  for (auto _ : state) {
    KlondikeGame game(m.ctx, score);
    games::klondike::StartKlondike(game);
    benchmark::DoNotOptimize(game.table);
  }
}
BENCHMARK(BM_KlondikeDealSoundOff)->Unit(benchmark::kMicrosecond);

void BM_DrawCard(benchmark::State& state) {
  Machine m;
  int card = 1;
  for (auto _ : state) {
    cards::DrawCard(m.ctx, 35, 10, card);
    card = card % 52 + 1;
  }
}
BENCHMARK(BM_DrawCard);

// One move of each kind on a fixed table; counts the page cells it changed.
void BM_KlondikeMoveCells(benchmark::State& state, std::string keys,
                          void (*setup)(games::klondike::Klondike&)) {
  using namespace games::klondike;
  Machine m;
  int score = 0;
  int changed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KlondikeGame game(m.ctx, score);
    setup(game.table);
    ShowKlondikeTable(game);
    const platform::VideoMemory before = m.pc.video;
    m.console.QueueKeys(keys);
    m.console.QueueKey("\x1b");
    state.ResumeTiming();
    RunKlondike(game);
    state.PauseTiming();
    changed = CellsChanged(before, m.pc.video);
    state.ResumeTiming();
  }
  state.counters["cells"] = changed;
}

int16_t C(cards::Suit s, int r) { return int16_t(cards::CardCode(s, r)); }

void Table(games::klondike::Klondike& k) {
  using namespace cards;
  k.stock = {C(kSpades, 5), C(kClubs, 13)};
  k.discard = {C(kHearts, 2), C(kHearts, 7)};
  for (int r = 1; r <= 12; ++r) k.base(1).push_back(C(kClubs, r));
  k.base(2) = {C(kDiamonds, 1)};
  auto pile = [&](int p, std::vector<int16_t> down, std::vector<int16_t> up) {
    for (int16_t c : down) k.pile(p).cards.push_back(c);
    for (int16_t c : up) k.pile(p).cards.push_back(c);
    k.pile(p).face_up = int8_t(up.size());
  };
  pile(2, {C(kSpades, 3)}, {C(kClubs, 8)});
  pile(3, {C(kSpades, 6)}, {C(kDiamonds, 2)});
  pile(5, {C(kHearts, 4), C(kClubs, 4)}, {C(kHearts, 9), C(kSpades, 8), C(kDiamonds, 7)});
  pile(6, {}, {C(kClubs, 10)});
}

BENCHMARK_CAPTURE(BM_KlondikeMoveCells, stock_to_discard, std::string("QQ"), Table);
BENCHMARK_CAPTURE(BM_KlondikeMoveCells, discard_to_pile, std::string("XB"), Table);
BENCHMARK_CAPTURE(BM_KlondikeMoveCells, pile_to_base_turning_up, std::string("CZ"), Table);
BENCHMARK_CAPTURE(BM_KlondikeMoveCells, run_of_three, std::string("EF"), Table);
BENCHMARK_CAPTURE(BM_KlondikeMoveCells, refused, std::string("XC\x1b"), Table);

}  // namespace
