#include "solver/storehouse/storehouse_model.h"

#include <algorithm>
#include <vector>

#include "cards/card.h"
#include "games/storehouse/storehouse_keys.h"
#include "solver/search/multiset_hash.h"
#include "solver/storehouse/storehouse_open_stock.h"
#include "solver/storehouse/storehouse_reductions.h"

namespace korvane::solver {
namespace {

using namespace games::storehouse;

}  // namespace

uint64_t StorehouseModel::Hash(const State& s) {
  const Storehouse& t = s.table;
  return PilesHash(t) ^ PileHash(t.stock, 1) ^ Mix(PileHash(t.discard, 2) + 3) ^
         Mix(Mix(PileHash(t.storehouse, 4)) + uint64_t(t.redeals_left));
}

// The search asks again for each table it meets by another way before it finds it seen: the
// answers are kept by the table's hash (as the search itself keeps the tables it has seen).
bool StorehouseModel::Hopeless(const State& s) {
  struct Answer {
    uint64_t hash = 0;
    bool hopeless = false;
  };
  thread_local std::vector<Answer> answers(std::size_t(1) << 14);
  const uint64_t hash = Hash(s) | 1;
  Answer& answer = answers[hash >> 50];
  if (answer.hash != hash) {
    // With a redeal left the sweep treats the discard pile as the stock, as the open game
    // does, and the open game runs the sweep itself: only the discard pile's order with no
    // redeal left can tell it something the open game cannot. Once the storehouse is empty
    // the open game is not asked: each heap card may then go onto any pile, and its search
    // costs more than it saves (measured: the deals that empty the storehouse early ran
    // many times slower with it).
    const Storehouse& t = s.table;
    const bool hopeless =
        t.storehouse.empty()
            ? SomeCardNeverHome(t)
            : OpenStockOutcome(t) == Outcome::kNotWinnable ||
                  (t.redeals_left == 0 && SomeCardNeverHome(t));
    answer = Answer{hash, hopeless};
  }
  return answer.hopeless;
}

StorehouseModel::Moves StorehouseModel::LegalMoves(const State& s) {
  const Storehouse& t = s.table;
  Moves moves;
  for (const games::storehouse::Move& m : games::storehouse::LegalMoves(t))
    if (m.to != To::kDiscard) moves.push_back(Move{0, m});
  const Source stock{Place::kStock};
  for (int turns = 1; turns < t.stock.size(); ++turns) {
    const int card = t.stock[t.stock.size() - 1 - turns];
    if (FitsOnBase(t, card))
      moves.push_back(Move{int8_t(turns), games::storehouse::Move::ToBases(stock)});
    for (int p = 1; p <= kPiles; ++p)
      if (FitsOnPile(t, stock, card, p))
        moves.push_back(Move{int8_t(turns), games::storehouse::Move::ToPile(stock, p)});
  }
  if (!t.stock.empty() && t.redeals_left > 0)
    moves.push_back(Move{int8_t(t.stock.size()), games::storehouse::Move::Redeal()});
  return moves;
}

bool StorehouseModel::Apply(State& s, const Move& macro) {
  for (int i = 0; i < macro.turns; ++i)
    if (!games::storehouse::Apply(s.table, games::storehouse::Move::StockToDiscard(), nullptr))
      return false;
  const games::storehouse::Move& m = macro.play;
  if (m.to != To::kRedeal) return games::storehouse::Apply(s.table, m, nullptr);
  if (!CanRedeal(s.table)) return false;
  // As the play loop: reseed (a fixed seed ignores the clock), then shuffle.
  s.rng.Randomize(kRedealSeed);
  return games::storehouse::Apply(s.table, m, [&s] { return s.rng.Rnd(); });
}

int StorehouseModel::Priority(const State& s, const Move& macro) {
  const games::storehouse::Move& m = macro.play;
  if (m.to == To::kRedeal) return 1;
  if (NeedlessPileMove(s.table, m)) return -1;
  if (m.to == To::kPile && (m.from == Place::kStock || m.from == Place::kDiscard)) {
    // Once the storehouse is empty a stock or discard card may cover any pile's top card:
    // such a move is tried after the others, the later the sooner the card it covers is
    // wanted on its base.
    const Pile& onto = s.table.pile(m.to_pile);
    const int card = macro.turns > 0 ? s.table.stock[s.table.stock.size() - 1 - macro.turns]
                                     : TopCard(s.table, m.source());
    if (!onto.empty() && !BuildsDown(onto.back(), card)) {
      const int top = onto.back();
      const int order = cards::Rank(top) == cards::kAce ? 12 : cards::Rank(top) - 2;
      const int wanted_in = order - (s.table.base(BaseFor(top)).size() - 1);
      return 2 + std::min(wanted_in, 12);
    }
  }
  if (macro.turns > 0) return (m.to == To::kBases ? 45 : 35) - macro.turns;
  switch (m.to) {
    case To::kBases: return 100;
    case To::kRedeal: return 1;
    case To::kDiscard: return 10;
    case To::kPile: break;
  }
  const bool onto_empty = s.table.pile(m.to_pile).empty();
  switch (m.from) {
    case Place::kStorehouse: return onto_empty ? 80 : 90;  // the storehouse only shrinks
    case Place::kDiscard: return 60;
    case Place::kStock: return 50;
    case Place::kPile: return 40;
  }
  return 0;
}

// The storehouse's and the piles' cards by the proof at TableauCardHome; the stock's and the
// discard pile's by the same proof, once no redeal is left.
bool StorehouseModel::SafeMove(const State& s, Move& m) {
  const Storehouse& t = s.table;
  m.turns = 0;
  if (TableauCardHome(t, m.play)) return true;
  if (t.redeals_left > 0) return false;
  for (Source source : {Source{Place::kDiscard}, Source{Place::kStock}}) {
    const int card = TopCard(t, source);
    if (card != 0 && FitsOnBase(t, card)) {
      m.play = games::storehouse::Move::ToBases(source);
      return true;
    }
  }
  return false;
}

std::string StorehouseModel::Keys(const Move& macro) {
  std::string keys;
  // The stock's card turned, then laid on the discard pile by its letter.
  const std::string turn = std::string(kStockKey) + kDiscardKey;
  for (int i = 0; i < macro.turns; ++i) keys += turn;
  const games::storehouse::Move& m = macro.play;
  switch (m.to) {
    case To::kBases: return keys + SourceKey(m.source()) + kBasesKey;
    case To::kPile: return keys + SourceKey(m.source()) + PileKey(m.to_pile);
    case To::kDiscard: return keys + turn;
    case To::kRedeal: return keys + kStockKey;
  }
  return keys;
}

}  // namespace korvane::solver
