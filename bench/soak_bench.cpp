// Soaks of the rules models: random play of whole games, every invariant checked after every
// move, and refused moves tried on the way. Run the long soak with
//
//   build/bench/korvane_bench --benchmark_filter='Soak.*/100000'
//
// and the short one, which the test suite runs, with '/1000'. A broken invariant names the
// game's seed and ends the run with status 1.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "games/klondike/klondike_deal.h"
#include "games/klondike/klondike_rules.h"
#include "soak.h"
#include "support/kill_trial.h"

namespace korvane::bench {
namespace {

using namespace games::klondike;

// Card codes as the rules define them, spelt out here so that the checks do not lean on the
// code they check: 1..13 clubs, 14..26 diamonds, 27..39 hearts, 40..52 spades, ace first.
int SuitOf(int card) { return (card - 1) / 13; }
int RankOf(int card) { return (card - 1) % 13 + 1; }
bool Red(int card) { return SuitOf(card) == 1 || SuitOf(card) == 2; }

template <typename Pile>
void Count(const Pile& pile, std::array<int, 53>& seen, std::string& why) {
  for (const int card : pile) {
    if (card < 1 || card > 52) {
      why = "a card code " + std::to_string(card);
      return;
    }
    ++seen[std::size_t(card)];
  }
}

// What is wrong with a table, or "" when nothing is.
std::string KlondikeFault(const Klondike& k) {
  std::array<int, 53> seen{};
  std::string why;
  Count(k.stock, seen, why);
  Count(k.discard, seen, why);
  for (const Base& b : k.bases) Count(b, seen, why);
  for (const TableauPile& p : k.piles) Count(p.cards, seen, why);
  if (!why.empty()) return why;
  for (int card = 1; card <= 52; ++card)
    if (seen[std::size_t(card)] != 1)
      return "card " + std::to_string(card) + " is there " + std::to_string(seen[std::size_t(card)]) +
             " times";
  int on_bases = 0;
  for (int d = 1; d <= kBases; ++d) {
    const Base& b = k.base(d);
    for (int i = 0; i < b.size(); ++i)
      if (SuitOf(b[i]) != d - 1 || RankOf(b[i]) != i + 1)
        return "base " + std::to_string(d) + " holds card " + std::to_string(b[i]) + " at " +
               std::to_string(i + 1);
    on_bases += b.size();
  }
  for (int p = 1; p <= kPiles; ++p) {
    const TableauPile& pile = k.pile(p);
    if (pile.empty() ? pile.face_up != 0 : pile.face_up < 1 || pile.face_up > pile.size())
      return "pile " + std::to_string(p) + " has " + std::to_string(pile.face_up) +
             " face up of " + std::to_string(pile.size());
    for (int i = pile.face_down() + 1; i < pile.size(); ++i) {
      const int above = pile.cards[i - 1], below = pile.cards[i];
      if (RankOf(above) != RankOf(below) + 1 || Red(above) == Red(below))
        return "pile " + std::to_string(p) + " has " + std::to_string(below) + " on " +
               std::to_string(above);
    }
  }
  if (k.Score() != on_bases) return "the score is " + std::to_string(k.Score());
  if (k.Won() != (on_bases == 52)) return "won is wrong";
  const Klondike copy = k;
  if (copy.Hash() != k.Hash()) return "a copy hashes otherwise";
  return "";
}

// Any move of the model's forms, legal here or not: the stock's, or a card from the discard
// pile or a pile to the bases or to a pile.
Move AnyMove(std::mt19937& rng) {
  const int kind = std::uniform_int_distribution<int>(0, 16)(rng);
  if (kind == 0) return Move::StockToDiscard();
  const int from = (kind - 1) / 2;  // 0: the discard pile, 1..7: a pile
  const Source source = from == 0 ? Source{From::kDiscard} : Source{From::kPile, from};
  if (kind % 2 == 1) return Move::ToBases(source);
  return Move::ToPile(source, std::uniform_int_distribution<int>(1, kPiles)(rng));
}

bool Listed(const Moves& moves, const Move& move) {
  for (int i = 0; i < moves.size(); ++i)
    if (moves[i] == move) return true;
  return false;
}

// One game from the deal of `seed`: random legal moves until none is left, the game is won
// or it has gone on for a long time (piles can trade runs for ever). Returns "" or what broke.
std::string PlayKlondike(uint32_t seed, int& moves_made, int& score) {
  constexpr int kMaxMoves = 400;
  std::mt19937 rng(seed);
  korvane::cards::Deck deck{};
  std::iota(deck.begin() + 1, deck.end(), int16_t{1});
  std::shuffle(deck.begin() + 1, deck.end(), rng);
  Klondike k = Deal(deck).table;
  std::string why = KlondikeFault(k);
  for (int step = 0; why.empty() && step < kMaxMoves && !k.Won(); ++step) {
    const Moves legal = LegalMoves(k);
    if (legal.empty()) break;
    // Now and then a move that is not legal here: refused, and the table stays as it was.
    const Move other = AnyMove(rng);
    if (!Listed(legal, other)) {
      Klondike tried = k;
      if (Apply(tried, other) || !(tried == k)) why = "a move not listed as legal was applied";
    }
    const Move move = legal[std::uniform_int_distribution<int>(0, legal.size() - 1)(rng)];
    const Klondike before = k;
    if (!Apply(k, move)) why = "a legal move was refused";
    else if (k == before) why = "a legal move changed nothing";
    else if (k.stock.size() > before.stock.size()) why = "the stock grew";
    if (why.empty()) why = KlondikeFault(k);
    ++moves_made;
  }
  score = k.Score();
  return why.empty() ? "" : "Klondike, seed " + std::to_string(seed) + ": " + why;
}

void BM_SoakKlondike(benchmark::State& state) {
  const int games = int(state.range(0));
  int64_t moves = 0, won = 0, score_total = 0;
  for (auto _ : state) {
    for (int g = 0; g < games; ++g) {
      int made = 0, score = 0;
      const std::string why = PlayKlondike(uint32_t(g), made, score);
      if (!why.empty()) {
        SoakFailed(state, why);
        return;
      }
      moves += made;
      score_total += score;
      won += score == 52;
    }
  }
  state.counters["games"] = double(games) * double(state.iterations());
  state.counters["games/s"] =
      benchmark::Counter(double(games) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["moves/game"] = double(moves) / (double(games) * double(state.iterations()));
  state.counters["mean score"] = double(score_total) / (double(games) * double(state.iterations()));
  state.counters["won"] = double(won);
}
BENCHMARK(BM_SoakKlondike)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Ten table-like lines; the two tables differ in length so that a cut-off shows.
std::string Table(char mark, int extra) {
  std::string out;
  for (int k = 0; k < 10; ++k)
    out += "\"01-02-2026\",\"" + std::string(std::size_t(40 + extra), mark) + "\"," +
           std::to_string(k) + "\r\n";
  return out;
}

// Writers of a table killed at random moments (the test suite kills 150).
void BM_SoakKillDuringWrite(benchmark::State& state) {
  const int kills = int(state.range(0));
  testing::KillTrial trial;
  for (auto _ : state) {
    std::string folder = (std::filesystem::temp_directory_path() / "korvane-soak-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
      SoakFailed(state, "no temporary folder");
      return;
    }
    const std::string why = testing::RunKillTrial(std::filesystem::path(folder) / "HiScore.1",
                                                  Table('a', 0), Table('b', 5), kills, 11, 3000,
                                                  trial);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!why.empty()) {
      SoakFailed(state, "kill during write: " + why);
      return;
    }
  }
  state.counters["kills"] = trial.kills;
  state.counters["writes"] = trial.writes;
  state.counters["landed as killed"] = trial.cut_landed;
}
BENCHMARK(BM_SoakKillDuringWrite)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench
