// Nestor's figures: what a solver pays per position in the rules model (listing the legal moves
// of a mid-game table and applying each to a copy), and what the real binary sends to the
// terminal under a pty for the deal and for one pair. Not run by ctest; run it with
//
//   cmake --build build --target korvane_bench &&
//     build/bench/korvane_bench --benchmark_filter='Nestor'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game_screens.h"
#include "games/nestor/nestor.h"
#include "games/nestor/nestor_deal.h"
#include "games/nestor/nestor_rules.h"
#include "pty/pty_terminal.h"
#include "support/seeded_pc.h"

namespace {

using namespace korvane::games::nestor;
using korvane::bench::GameDir;
using korvane::bench::kSeed;
using korvane::bench::Measure;
using korvane::bench::Median;
using korvane::pty::Millis;
using korvane::pty::PtyTerminal;

// A deal played ten pairs in, by random legal pairs, with a fixed seed.
Nestor MidGame() {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const korvane::cards::UniformDraw draw = [&] { return uniform(rng); };
  DealShuffles shuffles;
  shuffles.shuffle_deck = [&](korvane::cards::Deck& deck) {
    std::vector<int16_t> ordered(52);
    std::iota(ordered.begin(), ordered.end(), int16_t(1));
    const std::vector<int16_t> shuffled = korvane::cards::DrawDown(ordered, draw);
    std::copy(shuffled.begin(), shuffled.end(), deck.begin() + 1);
  };
  shuffles.reshuffle_undealt = [&](korvane::cards::Deck& deck, int cards_left) {
    ReshuffleUndealt(deck, cards_left, draw);
  };
  Nestor table = Deal(shuffles).table;
  for (int made = 0; made < 10;) {
    std::vector<Move> pairs;
    for (const Move& m : LegalMoves(table))
      if (m.kind == MoveKind::kPair) pairs.push_back(m);
    if (pairs.empty()) {  // a reversal may bring a partner up
      const Moves moves = LegalMoves(table);
      if (moves.empty()) break;
      Apply(table, moves[0]);
      continue;
    }
    Apply(table, pairs[std::uniform_int_distribution<std::size_t>(0, pairs.size() - 1)(rng)]);
    ++made;
  }
  return table;
}

void BM_NestorRulesListAndApplyAll(benchmark::State& state) {
  const Nestor table = MidGame();
  int listed = 0;
  for (auto _ : state) {
    const Moves moves = LegalMoves(table);
    listed = moves.size();
    for (const Move& m : moves) {
      Nestor next = table;
      benchmark::DoNotOptimize(Apply(next, m));
      benchmark::DoNotOptimize(next.Hash());
    }
  }
  state.counters["moves"] = listed;
  state.counters["table_bytes"] = sizeof(Nestor);
}
BENCHMARK(BM_NestorRulesListAndApplyAll);

// The first deal of the run, worked out by the program's own deal step on a PC of our own.
Nestor FirstDeal() {
  korvane::testing::SeededPc machine(kSeed);
  return ShuffleAndDeal(korvane::cards::ShufflesOf(machine.ctx)).table;
}

using korvane::bench::kNestorMenu;
using korvane::bench::NestorDealShown;

// The main menu up, then (sound off when asked) Nestor's game menu.
bool OpenNestorMenu(PtyTerminal& term, bool sound) {
  return korvane::bench::OpenGameMenu(term, kNestorMenu, sound);
}

// Bytes and time from Play Game to the whole deal on the screen, sound on (the silent sink
// keeps the tones' timing: a 1/64 note for each place dealt) or off.
void BM_NestorDeal(benchmark::State& state) {
  korvane::bench::MeasureDeals(state, kNestorMenu, state.range(0) != 0, NestorDealShown);
}
BENCHMARK(BM_NestorDeal)
    ->ArgName("sound")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The row of a place's top card, where its removal shows first.
int TopRow(const Nestor& table, const Place& place) {
  return place.kind == PlaceKind::kColumn ? table.column(place.index).size() + 2 : kReserveRow;
}
int PlaceCol(const Place& place) {
  return place.kind == PlaceKind::kColumn ? ColumnCol(place.index) : ReserveCol(place.index);
}
std::string KeyOf(const Place& place) {
  return std::string(1, char(place.kind == PlaceKind::kColumn ? 'A' + place.index - 1
                                                              : 'X' + place.index - 1));
}

// Bytes of the first key of a pair (its letter lit) and of the second (both cards removed,
// the next cards shown, the letters back), each key sent once the screen has settled; the
// time is the second key's, key to screen. A new run each time: the same deal, the same pair.
void BM_NestorPair(benchmark::State& state) {
  const korvane::pty::Colour kBrightWhite = korvane::pty::Colour::Indexed(231);
  const Nestor dealt = FirstDeal();
  Move pair{};
  bool found = false;
  for (const Move& m : LegalMoves(dealt))
    if (m.kind == MoveKind::kPair && !found) pair = m, found = true;
  if (!found) {
    state.SkipWithError("the deal offers no pair");
    return;
  }
  const Place source = pair.first, partner = pair.second;
  const int letter_row = source.kind == PlaceKind::kColumn ? kLetterRow : kReserveLetterRow;
  const int letter_col = source.kind == PlaceKind::kColumn ? ColumnLetterCol(source.index)
                                                           : ReserveLetterCol(source.index);
  GameDir dir;
  std::vector<double> choice_bytes, pair_bytes;
  for (auto _ : state) {
    PtyTerminal term(dir.MakeLaunch());
    if (!OpenNestorMenu(term, false)) {
      state.SkipWithError(("no game menu; the screen:\n" + term.Dump()).c_str());
      return;
    }
    term.Send("p");
    if (!term.WaitFor([&] { return NestorDealShown(term); }, Millis(30000))) {
      state.SkipWithError(("no deal; the screen:\n" + term.Dump()).c_str());
      return;
    }
    term.WaitQuiet(Millis(100));
    const std::string source_top = term.Text(TopRow(dealt, source), PlaceCol(source), 10);
    const std::string partner_top = term.Text(TopRow(dealt, partner), PlaceCol(partner), 10);
    const auto choice = Measure(
        term, KeyOf(source),
        [&] { return term.Cell(letter_row, letter_col).fg == kBrightWhite; }, Millis(30));
    if (!choice) {
      state.SkipWithError(("the first card was not chosen\n" + term.Dump()).c_str());
      return;
    }
    choice_bytes.push_back(choice->bytes);
    const auto pair_made = Measure(
        term, KeyOf(partner),
        [&] {
          return term.Cell(letter_row, letter_col).fg != kBrightWhite &&
                 term.Text(TopRow(dealt, source), PlaceCol(source), 10) != source_top &&
                 term.Text(TopRow(dealt, partner), PlaceCol(partner), 10) != partner_top;
        },
        Millis(30));
    if (!pair_made) {
      state.SkipWithError(("the pair did not go\n" + term.Dump()).c_str());
      return;
    }
    state.SetIterationTime(pair_made->seconds);
    pair_bytes.push_back(pair_made->bytes);
    term.Send("\033");
  }
  state.counters["choice_bytes"] = Median(choice_bytes);
  state.counters["pair_bytes"] = Median(pair_bytes);
}
BENCHMARK(BM_NestorPair)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
