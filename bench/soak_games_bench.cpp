// Soaks of Castle's, Calculation's, Nestor's and Storehouse's rules models: random play of
// whole games from random deals, each listed move applied to a copy (it must fit and change
// the table), one of them played, and the game's invariants checked after every move: every
// card once (Nestor: at most once), the piles within their rules, the score what the table
// holds. Run the long soak with
//
//   build/bench/korvane_bench --benchmark_filter='Soak(Castle|Calculation|Nestor|Storehouse)/100000'
//
// and the short one, which the test suite runs, with '/1000'. A broken invariant names the
// game and its seed and ends the run with status 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>

#include "games/calculation/calculation_deal.h"
#include "games/calculation/calculation_rules.h"
#include "games/castle/castle_deal.h"
#include "games/castle/castle_rules.h"
#include "games/nestor/nestor_deal.h"
#include "games/nestor/nestor_rules.h"
#include "games/storehouse/storehouse_deal.h"
#include "games/storehouse/storehouse_rules.h"
#include "soak.h"

namespace korvane::bench {
namespace {

// Card codes spelt out here, so that the checks do not lean on the code they check.
int SuitOf(int card) { return (card - 1) / 13; }
int RankOf(int card) { return (card - 1) % 13 + 1; }

// Counts the cards of a table, pile by pile.
struct Seen {
  std::array<int, 53> count{};
  std::string why;
  template <typename Pile>
  void Add(const Pile& pile) {
    for (const int card : pile) {
      if (card < 1 || card > 52) why = "a card code " + std::to_string(card);
      else ++count[std::size_t(card)];
    }
  }
  // "" when each card is there once (or, with `removed_ok`, at most once).
  std::string Fault(bool removed_ok = false) const {
    if (!why.empty()) return why;
    for (int card = 1; card <= 52; ++card) {
      const int n = count[std::size_t(card)];
      if (n > 1 || (n == 0 && !removed_ok))
        return "card " + std::to_string(card) + " is there " + std::to_string(n) + " times";
    }
    return "";
  }
};

using Deck = std::array<int16_t, 53>;
Deck Shuffled(std::mt19937& rng) {
  Deck deck{};
  std::iota(deck.begin() + 1, deck.end(), int16_t(1));
  std::shuffle(deck.begin() + 1, deck.end(), rng);
  return deck;
}

// --- Castle: bases by suit from the ace up, no ace off the bases.
std::string Fault(const games::castle::Castle& t) {
  Seen seen;
  seen.Add(t.reserve);
  for (const auto& b : t.bases) seen.Add(b);
  for (const auto& p : t.piles) seen.Add(p);
  if (auto f = seen.Fault(); !f.empty()) return f;
  int on_bases = 0;
  for (int d = 1; d <= 4; ++d) {
    const auto& base = t.base(d);
    for (int i = 0; i < base.size(); ++i)
      if (base[i] != 13 * (d - 1) + i + 1) return "base " + std::to_string(d) + " out of order";
    on_bases += base.size();
  }
  for (const int c : t.reserve)
    if (RankOf(c) == 1) return "an ace in the reserve";
  for (const auto& p : t.piles)
    for (const int c : p)
      if (RankOf(c) == 1) return "an ace in a pile";
  if (t.Score() != on_bases) return "the score is not the cards on the bases";
  if (t.Won() != (on_bases == 52)) return "won does not follow the bases";
  return "";
}

// --- Calculation: each foundation in its own order of ranks.
std::string Fault(const games::calculation::Calculation& t) {
  Seen seen;
  seen.Add(t.stock);
  for (const auto& f : t.foundations) seen.Add(f);
  for (const auto& p : t.piles) seen.Add(p);
  if (auto f = seen.Fault(); !f.empty()) return f;
  int on_foundations = 0;
  for (int k = 1; k <= 4; ++k) {
    const auto& f = t.foundation(k);
    for (int j = 0; j < f.size(); ++j)
      if (RankOf(f[j]) != ((j + 1) * k - 1) % 13 + 1)  // k, 2k, 3k, ... modulo 13
        return "foundation " + std::to_string(k) + " out of its order";
    on_foundations += f.size();
  }
  if (t.Score() != on_foundations) return "the score is not the cards on the foundations";
  if (t.Won() != (on_foundations == 52)) return "won does not follow the foundations";
  return "";
}

// --- Nestor: cards leave in pairs of one rank; the score is the cards gone.
std::string Fault(const games::nestor::Nestor& t) {
  Seen seen;
  for (const auto& c : t.columns) seen.Add(c);
  for (const auto& r : t.reserves) seen.Add(r);
  if (auto f = seen.Fault(true); !f.empty()) return f;
  int in_play = 0;
  std::array<int, 14> per_rank{};
  for (int card = 1; card <= 52; ++card)
    if (seen.count[std::size_t(card)]) ++in_play, ++per_rank[std::size_t(RankOf(card))];
  for (int r = 1; r <= 13; ++r)
    if (per_rank[std::size_t(r)] % 2) return "an odd number of a rank left";
  if (t.Score() != 52 - in_play) return "the score is not the cards removed";
  if (t.Won() != (in_play == 0)) return "won does not follow the table";
  return "";
}

// --- Storehouse: bases by suit from the two up, the ace last; at most two redeals.
std::string Fault(const games::storehouse::Storehouse& t) {
  Seen seen;
  seen.Add(t.stock);
  seen.Add(t.discard);
  seen.Add(t.storehouse);
  for (const auto& b : t.bases) seen.Add(b);
  for (const auto& p : t.piles) seen.Add(p);
  if (auto f = seen.Fault(); !f.empty()) return f;
  int on_bases = 0;
  for (int s = 1; s <= 4; ++s) {
    const auto& base = t.base(s);
    for (int i = 0; i < base.size(); ++i) {
      const int rank = i == 12 ? 1 : i + 2;
      if (SuitOf(base[i]) != s - 1 || RankOf(base[i]) != rank)
        return "base " + std::to_string(s) + " out of order";
    }
    on_bases += base.size();
  }
  if (t.redeals_left < 0 || t.redeals_left > 2) return "redeals out of range";
  if (t.Score() != on_bases) return "the score is not the cards on the bases";
  if (t.Won() != (on_bases == 52)) return "won does not follow the bases";
  return "";
}

// How each game deals and applies a move from the soak's generator.
games::castle::Castle Deal(games::castle::Castle*, std::mt19937& rng) {
  return games::castle::Deal(Shuffled(rng)).table;
}
games::calculation::Calculation Deal(games::calculation::Calculation*, std::mt19937& rng) {
  return games::calculation::Deal(Shuffled(rng)).table;
}
games::nestor::Nestor Deal(games::nestor::Nestor*, std::mt19937& rng) {
  games::nestor::DealShuffles shuffles;
  shuffles.shuffle_deck = [&rng](cards::Deck& deck) {
    std::iota(deck.begin() + 1, deck.end(), int16_t(1));
    std::shuffle(deck.begin() + 1, deck.end(), rng);
  };
  shuffles.reshuffle_undealt = [&rng](cards::Deck& deck, int cards_left) {
    std::shuffle(deck.begin() + 1, deck.begin() + 1 + cards_left, rng);
  };
  return games::nestor::Deal(shuffles).table;
}
games::storehouse::Storehouse Deal(games::storehouse::Storehouse*, std::mt19937& rng) {
  return games::storehouse::Deal(Shuffled(rng)).table;
}

template <typename Table, typename Move>
bool ApplyMove(Table& t, const Move& m, std::mt19937&) {
  return Apply(t, m);
}
bool ApplyMove(games::storehouse::Storehouse& t, const games::storehouse::Move& m,
               std::mt19937& rng) {
  return Apply(t, m, [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); });
}

// One game: "" or what went wrong, with the seed.
template <typename Table>
std::string PlayGame(const char* name, uint32_t seed, int& moves_made, int& score) {
  std::mt19937 rng(seed);
  Table t = Deal(static_cast<Table*>(nullptr), rng);
  std::string why = Fault(t);
  for (int step = 0; step < 400 && why.empty() && !t.Won(); ++step) {
    const auto legal = LegalMoves(t);
    if (legal.empty()) break;
    for (const auto& m : legal) {
      Table copy = t;
      std::mt19937 same = rng;
      if (!ApplyMove(copy, m, same)) why = "a listed move was refused";
      else if (copy == t) why = "a listed move changed nothing";
      if (!why.empty()) break;
    }
    if (!why.empty()) break;
    const auto move = legal[std::uniform_int_distribution<int>(0, legal.size() - 1)(rng)];
    Table same = t;
    if (!(same.Hash() == t.Hash())) why = "equal tables hash apart";
    else if (!ApplyMove(t, move, rng)) why = "a legal move was refused";
    if (why.empty()) why = Fault(t);
    ++moves_made;
  }
  score = t.Score();
  return why.empty() ? "" : std::string(name) + ", seed " + std::to_string(seed) + ": " + why;
}

template <typename Table>
void SoakGames(benchmark::State& state, const char* name) {
  const int games = int(state.range(0));
  int64_t moves = 0, won = 0, score_total = 0;
  for (auto _ : state) {
    for (int g = 0; g < games; ++g) {
      int made = 0, score = 0;
      const std::string why = PlayGame<Table>(name, uint32_t(g), made, score);
      if (!why.empty()) {
        SoakFailed(state, why);
        return;
      }
      moves += made;
      score_total += score;
      won += score == 52;
    }
  }
  const double played = double(games) * double(state.iterations());
  state.counters["games"] = played;
  state.counters["games/s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
  state.counters["moves/game"] = double(moves) / played;
  state.counters["mean score"] = double(score_total) / played;
  state.counters["won"] = double(won);
}
void BM_SoakCastle(benchmark::State& state) {
  SoakGames<games::castle::Castle>(state, "Castle");
}
void BM_SoakCalculation(benchmark::State& state) {
  SoakGames<games::calculation::Calculation>(state, "Calculation");
}
void BM_SoakNestor(benchmark::State& state) { SoakGames<games::nestor::Nestor>(state, "Nestor"); }
void BM_SoakStorehouse(benchmark::State& state) {
  SoakGames<games::storehouse::Storehouse>(state, "Storehouse");
}
BENCHMARK(BM_SoakCastle)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoakCalculation)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoakNestor)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoakStorehouse)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench
