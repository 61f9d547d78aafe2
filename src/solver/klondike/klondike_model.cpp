#include "solver/klondike/klondike_model.h"

#include <algorithm>
#include <array>

#include "cards/card.h"
#include "games/klondike/klondike_keys.h"
#include "solver/klondike/klondike_card_set.h"
#include "solver/klondike/klondike_relaxation.h"
#include "solver/search/multiset_hash.h"

namespace korvane::solver {
namespace {

using namespace games::klondike;
using namespace klondike;

// The pile a move takes its run from; none for the stock and the discard pile.
const TableauPile* SourcePile(const Klondike& s, const Move& m) {
  return m.from == From::kPile ? &s.pile(m.from_pile) : nullptr;
}

}  // namespace

namespace {

// A run moved whole from a pile with no face-down card onto another pile's card: it leaves the
// pile empty and turns nothing up. Such a move is tried only together with a move that fills
// the emptied pile at once. Why no win is lost: take a winning line without the trade of two
// piles' places (a shortest one has none: the rest of a line after a trade, on the renamed
// piles, wins from the table before it; see Priority) and the last move E in it that moves
// a run R from pile p onto card x ending pile t, leaving p empty, not followed by a move into
// p. Leave E out and keep R in p: the line's tables stay those of the line but for R (less its
// cards gone to their bases) lying in p instead of on x, and x still ends t, wherever t's run
// goes. Each move keeps its card and so its fit: a move onto R's last card goes to p instead
// of t, one from it (to a base) comes from p; a move of t's run carries x without R, and x
// ends the pile it goes to. Nothing else touches R or x, since x lies under R. When R's last
// card goes to its base, the two tables are the same from then on; the first move into the
// empty p (a king) gets E made just before it. The line still wins, no longer than before,
// without a trade (no move of it changed its kind), with one such E fewer; so a line exists
// with none, and its first move is one this model lists.
bool Empties(const Klondike& s, const games::klondike::Move& m) {
  return m.from == From::kPile && m.to == To::kPile && s.pile(m.from_pile).face_down() == 0 &&
         !s.pile(m.to_pile).empty();
}

// Whether a card from the discard pile fits a pile by its last card (0: an empty pile): the
// rules' answer for each pair, asked once of a table with that one pile, since the rules look
// at nothing else of the table.
class PileFits {
 public:
  PileFits() {
    for (int last = 0; last <= cards::kCardsInDeck; ++last) {
      Klondike table;
      if (last) {
        table.pile(1).cards.push_back(last);
        table.pile(1).face_up = 1;
      }
      for (int card = 1; card <= cards::kCardsInDeck; ++card)
        fits_[last][card] = FitsOnPile(table, 1, card, card);
    }
  }
  bool operator()(const TableauPile& pile, int card) const {
    return fits_[pile.empty() ? 0 : pile.last()][card];
  }

 private:
  std::array<std::array<bool, 53>, 53> fits_{};
};
const PileFits& Fits() {
  static const PileFits fits;
  return fits;
}

// The stock's cards each as a move: turn up to it, then play it from the discard pile (to a
// base or to pile `only`, or to any pile when `only` is 0).
void AddStockPlays(const Klondike& s, int only, KlondikeModel::Move with,
                   KlondikeModel::Moves& moves) {
  const Source discard{From::kDiscard};
  const PileFits& fits = Fits();
  const int first = only ? only : 1, last = only ? only : kPiles;
  for (int turns = 1; turns <= s.stock.size(); ++turns) {
    const int card = s.stock[s.stock.size() - turns];
    with.turns = int8_t(turns);
    if (!only && FitsOnBase(s, card)) {
      with.play = games::klondike::Move::ToBases(discard);
      moves.push_back(with);
    }
    for (int n = first; n <= last; ++n) {
      if (!fits(s.pile(n), card)) continue;
      with.play = games::klondike::Move::ToPile(discard, n);
      moves.push_back(with);
    }
  }
}

// A move that empties a pile, each time with a move that fills the pile again at once: a king
// from the discard pile (after turns of the stock, or none) or a king's run that turns a card
// up (one that leaves its own pile empty only trades the two piles' places).
void AddEmptyAndFill(const Klondike& s, const games::klondike::Move& empty,
                     KlondikeModel::Moves& moves) {
  Klondike after = s;
  if (!games::klondike::Apply(after, empty)) return;
  const int emptied = empty.from_pile;
  KlondikeModel::Move with;
  with.empties_first = true;
  with.first = empty;
  // The rules' moves onto the emptied pile, in the rules' order: the discard pile's, then each
  // pile's run.
  auto fill_from = [&](Source source) {
    Selection sel;
    if (!Select(after, source, sel) || !FitsOnPile(after, emptied, TestCard(sel), sel.moving))
      return;
    with.play = games::klondike::Move::ToPile(source, emptied);
    moves.push_back(with);
  };
  fill_from(Source{From::kDiscard});
  for (int p = 1; p <= kPiles; ++p)
    if (p != emptied && after.pile(p).face_down() > 0) fill_from(Source{From::kPile, p});
  AddStockPlays(after, emptied, with, moves);
}

}  // namespace

KlondikeModel::Moves KlondikeModel::LegalMoves(const State& s) {
  Moves moves;
  for (const games::klondike::Move& m : games::klondike::LegalMoves(s)) {
    if (m.from == From::kStock) continue;
    if (Empties(s, m)) AddEmptyAndFill(s, m, moves);
    else moves.push_back(Move::Play(m));
  }
  AddStockPlays(s, 0, Move{}, moves);
  return moves;
}

bool KlondikeModel::Apply(State& s, const Move& m) {
  if (m.empties_first && !games::klondike::Apply(s, m.first)) return false;
  for (int i = 0; i < m.turns; ++i)
    if (!MoveStockToDiscard(s)) return false;
  return games::klondike::Apply(s, m.play);
}

namespace {

// A random word for each card at each place of a pile or the discard pile: a pile's words
// summed name its cards in order but by rare chance.
struct PlaceWords {
  std::array<std::array<uint64_t, 53>, 24> word{};
};
constexpr PlaceWords kPlaceWords = [] {
  PlaceWords p;
  uint64_t x = 0x2545F4914F6CDD1Dull;
  for (auto& place : p.word)
    for (uint64_t& w : place) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      w = x;
    }
  return p;
}();

template <int Room>
uint64_t CardsHash(const games::kit::FixedPile<Room>& pile) {
  uint64_t h = 0;
  for (int i = 0; i < pile.size(); ++i) h += kPlaceWords.word[i][pile[i]];
  return h;
}

}  // namespace

// The tables of one search all come from its first table, and nothing but the rules' moves
// changes them. So the stock is the first table's stock less its top cards and its size names
// it; a base holds its suit from the ace up and its size names it. The seven piles follow the
// same rules wherever they lie: a table with its piles in another order is won or lost with
// it, by the same moves on the renamed piles, so the piles are hashed as a multiset (each on
// its own, mixed, and summed).
namespace {

// The stock's, the discard pile's and the bases' part of the hash; the piles' part is added.
uint64_t WasteAndBasesHash(const Klondike& s) {
  uint64_t sizes = uint64_t(s.stock.size()) << 40 | uint64_t(s.discard.size()) << 32;
  for (int b = 0; b < kBases; ++b) sizes |= uint64_t(s.bases[b].size()) << (8 * b);
  return Mix(Mix(sizes) ^ CardsHash(s.discard));
}

}  // namespace

uint64_t KlondikeModel::Hash(const State& s) {
  uint64_t piles = 0;
  for (const TableauPile& p : s.piles)
    piles += Mix(CardsHash(p.cards) + uint64_t(uint8_t(p.face_up)) * 0x9E3779B97F4A7C15ull);
  return WasteAndBasesHash(s) + piles;
}

int KlondikeModel::Priority(const State& s, const Move& macro) {
  const games::klondike::Move& m = macro.play;
  // A play from the stock buries the cards it turns past, each of which can come out only
  // after those over it: the fewer turns the better, and one that turns many is tried after
  // the moves that bury nothing (never below 0, which would mean never worth trying).
  if (macro.turns > 0) return std::max(0, (m.to == To::kBases ? 45 : 35) - 6 * macro.turns);
  const TableauPile* from = SourcePile(s, m);
  if (m.to == To::kBases) {
    // A base move that turns a card up first, then the others.
    return from && from->face_up == 1 && from->face_down() > 0 ? 100 : 90;
  }
  if (!from) return 50;                  // the discard pile's card onto a pile
  if (from->face_down() > 0) return 60 + from->face_down();  // turns a card up, deepest first
  // The whole pile moves and leaves it empty. When the run starts with a king and goes to an
  // empty pile, the table afterwards is the one before with two piles trading places; all
  // seven piles follow the same rules, so that table wins exactly when this one does: never
  // worth a branch.
  if (s.pile(m.to_pile).empty()) return -1;
  return 20;
}

// A card c of rank r on the tableau, the discard pile or the stock's top is needed there only
// as a place for a card of rank r - 1 of the other colour. Moving c to its base keeps a
// winnable table winnable when each such card either is on its base or can go there in its
// stead: the other colour's bases hold at least r - 2 cards and the other base of c's colour
// at least r - 3 (bases only ever grow, nothing leaves them). Then what can ever lie on c is a
// card d of rank r - 1 (it fits its base, which holds r - 2 of its suit) and on d a card e of
// rank r - 2 (which fits its base likewise); no card can lie on e, since those of rank r - 3
// and d's colour are all on their bases. Proof: take a winning line from the table S and
// change it: each move that lays d, or the run d and e, on c sends e and then d to their bases
// instead (e first, from the end of its pile), one that lays e on d sends e to its base, and
// the later moves of d and e are left out. Nothing in the line could lie on c but those, so
// play the changed line from S' (S with c on its base), leaving out the moves of c (and the
// turn of c, when it is the stock's top). Through the line S' stays S with c (and what the
// changed line sent to the bases early) taken out of play: c lies at an end of its pile,
// within the discard pile or on top of the stock, so every other move sees the same top cards
// and the same run bottoms in S' (a run that ends with c moves without it; a run that starts
// with c is a move of c, and S' has turned the card under it up already), and every other
// turn turns the same card; the bases of S' hold those of S and more, so each base move still
// fits; and S ends won, so S' does.
namespace {

// The cards that fit their bases and, by the rule above, may go there at once: at most one of
// each suit.
Cards SafeToBase(const Klondike& s) {
  const int clubs = BaseHeight(s, cards::kClubs), diamonds = BaseHeight(s, cards::kDiamonds);
  const int hearts = BaseHeight(s, cards::kHearts), spades = BaseHeight(s, cards::kSpades);
  const int black = std::min(clubs, spades), red = std::min(diamonds, hearts);
  // The next card of a suit of `height` cards, when the other colour's bases hold `other` at
  // the least and the other base of its colour `partner`.
  auto next = [](int suit, int height, int other, int partner) -> Cards {
    const int r = height + 1;
    return r <= cards::kRanksPerSuit && other >= r - 2 && partner >= r - 3
               ? Bit(suit * cards::kRanksPerSuit + r)
               : 0;
  };
  return next(cards::kClubs, clubs, red, spades) | next(cards::kSpades, spades, red, clubs) |
         next(cards::kDiamonds, diamonds, black, hearts) |
         next(cards::kHearts, hearts, black, diamonds);
}

}  // namespace

bool KlondikeModel::SafeMove(const State& s, Move& m) {
  const Cards safe = SafeToBase(s);
  if (!safe) return false;
  for (int p = 1; p <= kPiles; ++p) {
    if (s.pile(p).empty() || !(safe & Bit(s.pile(p).last()))) continue;
    m = Move::Play(games::klondike::Move::ToBases(Source{From::kPile, p}));
    return true;
  }
  if (!s.discard.empty() && safe & Bit(s.discard.back())) {
    m = Move::Play(games::klondike::Move::ToBases(Source{From::kDiscard}));
    return true;
  }
  return false;
}

// The safe move's rule, applied where no move can reach: a card within the discard pile, or
// on top of the stock, goes to its base, and so on while one does. The table made so is won
// whenever this one is (by the proof above, once for each card), so when it is lost, so is
// this one. It is hashed as the search's own tables are: the search meets it when another
// line played those cards to their bases while they were on top, and may have proved it lost.
uint64_t KlondikeModel::DominatingHash(const State& s, uint64_t hash) {
  auto reachable = [](const Klondike& t) {
    Cards cards = t.stock.empty() ? 0 : Bit(t.stock.back());
    for (int card : t.discard) cards |= Bit(card);
    return cards;
  };
  const Cards safe = SafeToBase(s);
  if (!safe) return 0;
  Cards movable = reachable(s) & safe;
  if (!movable) return 0;
  Klondike better = s;
  do {
    if (!better.stock.empty() && movable & Bit(better.stock.back())) {
      better.base(BaseFor(better.stock.back())).push_back(better.stock.back());
      better.stock.pop_back();
    }
    games::kit::FixedPile<24> kept;
    for (int card : better.discard) {
      if (movable & Bit(card)) better.base(BaseFor(card)).push_back(card);
      else kept.push_back(card);
    }
    better.discard = kept;
    movable = reachable(better) & SafeToBase(better);
  } while (movable);
  // The piles are the same: only the rest of the hash changes.
  return hash - WasteAndBasesHash(s) + WasteAndBasesHash(better);
}

bool KlondikeModel::Hopeless(const State& s) { return !klondike::AllReachTheirBases(s); }

std::string KlondikeModel::Keys(const Move& macro) {
  std::string keys;
  if (macro.empties_first) keys = Keys(Move::Play(macro.first));
  // Any key lays the turned card on the discard pile: its own letter does.
  const std::string turn = std::string(kStockKey) + kDiscardKey;
  for (int i = 0; i < macro.turns; ++i) keys += turn;
  const games::klondike::Move& m = macro.play;
  auto destination = [&] { return m.to == To::kBases ? std::string(kBasesKey) : PileKey(m.to_pile); };
  switch (m.from) {
    case From::kStock: return keys + turn;
    case From::kDiscard: return keys + kDiscardKey + destination();
    case From::kPile: return keys + PileKey(m.from_pile) + destination();
  }
  return keys;
}

}  // namespace korvane::solver
