#include "solver/storehouse_model.h"

#include "games/kit/game_keys.h"

namespace korvane::solver {
namespace {

using namespace games::storehouse;

std::string SourceKey(Source source) {
  switch (source.place) {
    case Place::kStorehouse: return "S";
    case Place::kPile: return games::kit::LetterKey('A', source.pile);
    case Place::kStock: return "Q";
    case Place::kDiscard: return "X";
  }
  return "";
}

}  // namespace

StorehouseModel::Moves StorehouseModel::LegalMoves(const State& s) {
  const Storehouse& t = s.table;
  Moves moves;
  for (const games::storehouse::Move& m : games::storehouse::LegalMoves(t))
    if (m.to != To::kDiscard) moves.push_back(Move{0, m});
  const Source stock{Place::kStock};
  for (int turns = 1; turns < t.stock.size(); ++turns) {
    const int card = t.stock[t.stock.size() - 1 - turns];
    if (FitsOnBase(t, card)) moves.push_back(Move{int8_t(turns), games::storehouse::Move::ToBases(stock)});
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
  s.rng.Randomize(0.0);
  return games::storehouse::Apply(s.table, m, [&s] { return s.rng.Rnd(); });
}

int StorehouseModel::Priority(const State& s, const Move& macro) {
  const games::storehouse::Move& m = macro.play;
  if (m.to == To::kRedeal) return 1;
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
    case Place::kPile: {
      // A pile's only card onto an empty pile trades the two piles' cards; the piles are alike
      // in every rule, so that table wins exactly when this one does: never worth a branch.
      if (onto_empty && s.table.pile(m.from_pile).size() == 1) return -1;
      return 40;
    }
  }
  return 0;
}

// A card fits its base only on the card of its suit one rank below, and that card is the only
// one that could be laid on it in a pile by suit. Once on the base it stays. A card from the
// storehouse or a pile never enters the stock or the discard pile, so moving it to its base
// changes neither, and a redeal shuffles the same cards with the same numbers. Such a move
// keeps a winnable table winnable. Proof: play a winning line of S from S' (S with the card c
// on its base), leaving out the moves of c. S' stays S with c taken out of play: the card
// under c (or nothing) is on top in S' where S shows c, and S lays nothing on c by suit; what S
// lays on c from the stock or the discard pile once the storehouse is empty fits any pile in
// S' too; an emptier storehouse or pile in S' only allows more. The bases of S' are those of
// S plus c; S ends won, so S' does. A stock or discard card is safe the same way once no
// redeal is left; before that, leaving it in the discard pile changes what a redeal deals.
bool StorehouseModel::SafeMove(const State& s, Move& m) {
  const Storehouse& t = s.table;
  auto try_source = [&](Source source) {
    const int card = TopCard(t, source);
    if (card == 0 || !FitsOnBase(t, card)) return false;
    m = Move{0, games::storehouse::Move::ToBases(source)};
    return true;
  };
  if (try_source(Source{Place::kStorehouse})) return true;
  for (int p = 1; p <= kPiles; ++p)
    if (try_source(Source{Place::kPile, int8_t(p)})) return true;
  if (t.redeals_left == 0)
    if (try_source(Source{Place::kDiscard}) || try_source(Source{Place::kStock})) return true;
  return false;
}

std::string StorehouseModel::Keys(const Move& macro) {
  std::string keys;
  for (int i = 0; i < macro.turns; ++i) keys += "QX";
  const games::storehouse::Move& m = macro.play;
  switch (m.to) {
    case To::kBases: return keys + SourceKey(m.source()) + "Z";
    case To::kPile: return keys + SourceKey(m.source()) + games::kit::LetterKey('A', m.to_pile);
    case To::kDiscard: return keys + "QX";
    case To::kRedeal: return keys + "Q";
  }
  return keys;
}

}  // namespace korvane::solver
