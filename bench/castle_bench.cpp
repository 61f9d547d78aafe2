// Figures of Castle: the bytes the real binary sends to the terminal for the deal, for one card
// move and for one reversal (under a pty, as terminal_bench.cpp measures Klondike), and the time
// the rules model takes to list the legal moves of a mid-game table and apply each of them.
// Not run by ctest; run with
//
//   cmake --build build --target korvane_bench &&
//     build/bench/korvane_bench --benchmark_filter=Castle
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game_screens.h"
#include "cards/card.h"
#include "cards/deck.h"
#include "games/castle/castle.h"
#include "games/castle/castle_deal.h"
#include "games/castle/castle_rules.h"
#include "pty/pty_terminal.h"
#include "support/seeded_pc.h"

namespace {

using namespace korvane;
using bench::BytesSince;
using bench::Clock;
using bench::GameDir;
using bench::kSeed;
using bench::Measure;
using bench::Seconds;
using games::castle::Castle;
using games::castle::Move;
using games::castle::MoveKind;
using pty::Millis;
using pty::PtyTerminal;

// The table the run's first game deals: the program's own shuffle on a PC seeded the same way.
Castle FirstDeal() {
  testing::SeededPc machine(kSeed);
  cards::ShuffleDeck(machine.ctx);
  return games::castle::Deal(machine.ctx.deck).table;
}

std::string Index(int card) {
  static const char* const kSuits[] = {"♣", "♦", "♥", "♠"};
  return cards::RankText(card) + kSuits[cards::SuitIndex(card)];
}

using korvane::bench::kCastleMenu;

// From start-up to Castle's game menu, sound off (F2) unless `sound`.
bool OpenCastleMenu(PtyTerminal& term, bool sound) {
  return korvane::bench::OpenGameMenu(term, kCastleMenu, sound);
}

// The deal has ended once the reserve's top card and the Help text, written last, show.
bool DealShown(const PtyTerminal& term, const Castle& table) {
  return term.Text(1, 13, 3).rfind(Index(table.reserve.back()), 0) == 0 &&
         term.Text(2, 1, 10) == "[Help - I]";
}

// Bytes and time from Play Game to the whole deal on the screen, sound on (the silent sink
// keeps the tones' timing: ten cards sound two 1/64 notes each) or off.
void BM_CastleDeal(benchmark::State& state) {
  const Castle dealt = FirstDeal();
  korvane::bench::MeasureDeals(state, kCastleMenu, state.range(0) != 0,
                               [&](const PtyTerminal& term) { return DealShown(term, dealt); });
}
BENCHMARK(BM_CastleDeal)
    ->ArgName("sound")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

std::string SourceKey(int from) { return from == 0 ? "Q" : std::string(1, char('A' + from - 1)); }

// The bytes of the first card move of the deal (both keys, each sent once the screen has
// settled, as a player types) and of one reversal by Ctrl+letter and its cancel.
void BM_CastleMoveBytes(benchmark::State& state) {
  using games::castle::kPiles;
  Castle table = FirstDeal();
  Move move = Move::Reverse(0);
  for (const Move& m : games::castle::LegalMoves(table))
    if (m.kind != MoveKind::kReverse) {
      move = m;
      break;
    }
  if (move.kind == MoveKind::kReverse) {
    state.SkipWithError("the deal allows no card move");
    return;
  }
  const int card = games::castle::TopCard(table, move.from);
  games::castle::Apply(table, move);
  GameDir dir;
  double move_bytes = 0, reversal_bytes = 0;
  for (auto _ : state) {
    PtyTerminal term(dir.MakeLaunch());
    if (!OpenCastleMenu(term, false)) {
      state.SkipWithError(("no game menu; the screen:\n" + term.Dump()).c_str());
      return;
    }
    term.Send("p");
    if (!term.WaitFor([&] { return term.Text(2, 1, 10) == "[Help - I]"; }, Millis(30000))) {
      state.SkipWithError(("no deal; the screen:\n" + term.Dump()).c_str());
      return;
    }
    term.WaitQuiet(Millis(100));
    size_t before = term.bytes_received();
    term.Send(SourceKey(move.from));
    term.WaitQuiet(Millis(30));
    const auto start = Clock::now();  // the destination key to the card on the screen
    const bool to_base = move.kind == MoveKind::kToBase;
    term.Send(to_base ? "Z" : std::string(1, char('A' + move.to - 1)));
    const int row = to_base ? 1 : table.pile(move.to).size() + 8;
    const int column = to_base ? 11 * games::castle::BaseFor(card) + 24 : 11 * move.to - 9;
    if (!term.WaitFor([&] { return term.Text(row, column, 3).rfind(Index(card), 0) == 0; })) {
      state.SkipWithError(("the move did not show\n" + term.Dump()).c_str());
      return;
    }
    state.SetIterationTime(Seconds(Clock::now() - start));
    move_bytes = BytesSince(term, before, Millis(50));

    // Ctrl+letter on a pile of six not touched by the move; its letter again cancels.
    int p = 1;
    while (p < kPiles && (p == move.from || p == move.to)) ++p;
    before = term.bytes_received();
    term.Send(std::string(1, char(p)));
    if (!term.WaitFor([&] { return term.Text(8, 11 * p - 6, 1) == "*"; })) {
      state.SkipWithError(("the reversal did not show\n" + term.Dump()).c_str());
      return;
    }
    term.WaitQuiet(Millis(30));
    term.Send(std::string(1, char('A' + p - 1)));
    reversal_bytes = BytesSince(term, before, Millis(50));
    term.Send("\033");
    term.WaitFor([&] { return term.Row(5).find("Your Score was") != std::string::npos; });
  }
  state.counters["move_bytes"] = move_bytes;
  state.counters["reversal_and_cancel_bytes"] = reversal_bytes;
}
BENCHMARK(BM_CastleMoveBytes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A table some way into a game: of the tables 60 moves picked by a fixed generator pass
// through, the one with the most legal moves.
Castle MidGameTable() {
  cards::Deck deck{};
  for (int i = 1; i <= 52; ++i) deck[i] = int16_t(i);
  std::mt19937 rng(5);
  std::shuffle(deck.begin() + 1, deck.end(), rng);
  Castle t = games::castle::Deal(deck).table;
  Castle best = t;
  int most = 0;
  for (int i = 0; i < 60; ++i) {
    const games::castle::Moves moves = games::castle::LegalMoves(t);
    if (moves.empty()) break;
    if (i >= 10 && moves.size() > most) most = moves.size(), best = t;
    games::castle::Apply(t, moves[std::uniform_int_distribution<int>(0, moves.size() - 1)(rng)]);
  }
  return best;
}

void BM_CastleLegalMovesAndApplyEach(benchmark::State& state) {
  const Castle table = MidGameTable();
  int listed = 0;
  for (auto _ : state) {
    const games::castle::Moves moves = games::castle::LegalMoves(table);
    listed = moves.size();
    for (const Move& m : moves) {
      Castle copy = table;
      benchmark::DoNotOptimize(games::castle::Apply(copy, m));
      benchmark::DoNotOptimize(copy);
    }
  }
  state.counters["moves"] = listed;
  state.counters["score"] = table.Score();
}
BENCHMARK(BM_CastleLegalMovesAndApplyEach)->Unit(benchmark::kNanosecond);

}  // namespace
