#include "solver/klondike/klondike_model.h"

#include <algorithm>
#include <array>
#include <bit>

#include "cards/card.h"
#include "games/klondike/klondike_keys.h"
#include "solver/search/multiset_hash.h"

namespace korvane::solver {
namespace {

using namespace games::klondike;

using Cards = uint64_t;  // bit c: card c
constexpr Cards Bit(int card) { return Cards(1) << card; }
constexpr Cards kAllCards = ((Cards(1) << (cards::kCardsInDeck + 1)) - 1) & ~Cards(1);
constexpr Cards kKings = Bit(13) | Bit(26) | Bit(39) | Bit(52);
constexpr Cards kAces = Bit(1) | Bit(14) | Bit(27) | Bit(40);

// The pile a move takes its run from; none for the stock and the discard pile.
const TableauPile* SourcePile(const Klondike& s, const Move& m) {
  return m.from == From::kPile ? &s.pile(m.from_pile) : nullptr;
}

int BaseHeight(const Klondike& s, int suit_index) { return s.bases[suit_index].size(); }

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

// Whether every card can still reach its base, by a relaxation that keeps only the order in
// which things must happen. Three events for each card not on its base and one for the table,
// each of which can only happen after the events it needs (all of them, or one of each
// alternative) have happened:
//
//   Base(c)   c goes to its base: it needs the suit's next lower card on its base, and c at
//             the end of its place (Clear(c)).
//   Leave(c)  a card that lies in a stack (the stock, the discard pile, a pile's face-down
//             cards and the first face-up card, which carries the run above it) leaves it: it
//             needs the stack's cards over it gone and a place to go: its base (Base(c)), an
//             empty pile (a king: Empty) or a pile ending in one of its two parents (End(p):
//             the next rank up, the other colour).
//   End(p)    p ends a pile at some time: p in a pile needs Clear(p); p on the discard pile or
//             in the stock needs Clear(p) and to be moved to a pile (a king, or End of one of
//             its parents); p on its base never.
//   Clear(c)  everything over c has gone: the discard pile's cards over it have left; in a
//             pile, the face-down cards over it and the first face-up card have left, and when c
//             is face up, the face-up cards over it are on their bases (a run moves whole, so
//             those cards stay over c until they go to their bases one by one, from the top).
//   Empty     a pile is empty at some time: one is now, or the bottom card of one leaves.
//
// Each rule is one the rules force: in any line of play an event happens only after what it
// needs has happened (cards laid later on c only add to what must go first). So every event of
// any line lies in the least set of events closed under the rules, by induction on the line's
// moves; when that set lacks some Base(c), no line wins. (The rule for a guest below holds in
// every line that wins, which is enough.) The set is found by adding events card by card
// until nothing is added. It holds, among others, the case of a card over a lower card of its
// suit whose two parents are on their bases or under it: the card can leave only for its
// base, after the lower card, which cannot leave before it.
//
// A card over a lower card of its suit in its stack leaves the stack before its base can take
// it, so onto a parent ending a pile. When one parent never can (it is on its base, or under
// the card in the same stack, and ends no pile before the card has left), the card goes onto
// the other, its host, and stays there until it goes to its base (a run moves whole from its
// first face-up card). A line in which the host goes home first leaves the card nowhere to go
// and does not win; in any other, the host goes home after the card: the host's Base needs
// its guest's Base. When neither parent ever can, the card never leaves, the lower card never
// reaches its base, and the table is lost before any set is found.
//
// Twins share their parents. A card's twin t (the same rank and colour, so the same parents p
// and q) that must leave before the card leaves onto its base, p or q. Laid on p, t stays
// there until it goes to its base (a run moves whole from its first face-up card, so p goes
// wherever t goes), and p ends no pile meanwhile. So when the card goes onto p, t is on its
// base or went onto q, which ended a pile then: while t must leave first, the card's Leave
// (and its End, from the discard pile or the stock) by a pile needs End of both parents, or
// End of one and Base(t).
//
// Of two twins with no order between them, one leaves first in any line, and the rule holds
// for the other. So the set is found with each order in turn (the second's Leave, and its
// Base and End from the waste, wait for the first's Leave), and when neither lets every card
// home, no line wins. Only an order the set found breaks needs it: one twin left before the
// other, which took a pile with one parent ended while the first was off its base. For any
// other pair, the order the set was found in keeps to the rule, so the set is the one found
// with the twins in that order.
//
// The stock turns once, in order. Its cards are taken into the set one turn at a time (the
// discard pile's at once): an event is in the set after t turns when it can happen with only
// the first t of the stock's cards turned, since no event of a card can come before its turn.
// So when a card of the discard pile or the stock cannot leave with fewer than t turns, the
// first t cards are turned before it leaves, and those of them turned after it lie over it:
// they must leave first. That is added to what the card needs and the set is found again, for
// a few rounds (stopping early leaves the set larger, which only misses a loss).
namespace {

// A card's two parents (the next rank up, the other colour) and its two children.
struct Kin {
  std::array<Cards, 53> parents{}, children{};
  std::array<int8_t, 53> twin{};  // the same rank and colour, so the same two parents
};
constexpr Kin kKin = [] {
  Kin kin;
  for (int card = 1; card <= cards::kCardsInDeck; ++card) {
    const int twin_suit = 3 - cards::SuitIndex(card);  // clubs and spades, diamonds and hearts
    kin.twin[card] = int8_t(twin_suit * cards::kRanksPerSuit + cards::Rank(card));
    if (cards::Rank(card) == cards::kKing) continue;
    for (int suit = 0; suit < kBases; ++suit) {
      const int parent = suit * cards::kRanksPerSuit + cards::Rank(card) + 1;
      if (!cards::DifferentColours(parent, card)) continue;
      kin.parents[card] |= Bit(parent);
      kin.children[parent] |= Bit(card);
    }
  }
  return kin;
}();

// A base holds its suit from the ace up.
Cards CardsOnBases(const Klondike& s) {
  Cards cards = 0;
  for (int suit = 0; suit < kBases; ++suit)
    cards |= (Bit(BaseHeight(s, suit)) - 1) << (suit * cards::kRanksPerSuit + 1);
  return cards;
}

class Relaxation {
 public:
  explicit Relaxation(const Klondike& s) : on_base_(CardsOnBases(s)) {
    for (int card : s.discard) waste_[waste_size_++] = int8_t(card);
    discard_size_ = waste_size_;
    for (int i = s.stock.size() - 1; i >= 0; --i) waste_[waste_size_++] = int8_t(s.stock[i]);
    Cards over = 0, under = 0;
    for (int i = waste_size_ - 1; i >= discard_size_; --i) need_leave_[waste_[i]] = 0;
    for (int i = discard_size_ - 1; i >= 0; --i) {
      need_leave_[waste_[i]] = over;
      if (over) waits_to_leave_ |= Bit(waste_[i]);
      over |= Bit(waste_[i]);
    }
    for (int i = 0; i < waste_size_; ++i) {
      below_[waste_[i]] = under;
      need_base_[waste_[i]] = 0;
      under |= Bit(waste_[i]);
    }
    discard_cards_ = over;
    in_waste_ = stack_ = under_no_run_ = under;
    for (const TableauPile& pile : s.piles) {
      const int bottom = pile.size() - pile.face_up;  // the first face-up card's place
      Cards leave_over = 0, base_over = 0;
      for (int i = pile.size() - 1; i >= 0; --i) {
        const int card = pile.cards[i];
        need_leave_[card] = leave_over;
        if (leave_over) waits_to_leave_ |= Bit(card);
        need_base_[card] = i >= bottom ? base_over : 0;
        if (!need_base_[card]) under_no_run_ |= Bit(card);
        if (i > bottom) base_over |= Bit(card);
        if (i <= bottom) {
          leave_over |= Bit(card);
          stack_ |= Bit(card);
        }
      }
      if (pile.empty()) empty_now_ = true;
      else bottoms_ |= Bit(pile.cards[0]);
      // In a pile only the card just under a card waits on it alone: what it waits for
      // includes what the card over it waited for, so it is looked at again when that card
      // moves on, not before.
      if (!pile.empty()) below_[pile.cards[0]] = 0;
      for (int i = 1; i < pile.size(); ++i) below_[pile.cards[i]] = Bit(pile.cards[i - 1]);
    }
    FindHosts();
  }

  // The cards that must leave their stack by a pile, as a lower card of their suit lies under
  // them there, with only one parent that can ever take them: their host. With none, stuck_.
  void FindHosts() {
    hosts_ = guests_on_host_ = 0;
    Cards over_lower = 0;
    for (Cards us = waits_to_leave_ & ~kKings; us; us &= us - 1) {
      const int u = std::countr_zero(us);
      const int king = u - cards::Rank(u) + cards::kKing;
      over_lower |= need_leave_[u] & (Bit(king) - Bit(u + 1));
    }
    for (Cards ks = over_lower; ks; ks &= ks - 1) {
      const int k = std::countr_zero(ks);
      // A parent on its base, or under the card in its stack, takes it never.
      Cards open = 0;
      for (Cards ps = kKin.parents[k]; ps; ps &= ps - 1) {
        const int q = std::countr_zero(ps);
        if (!(on_base_ & Bit(q)) && !((stack_ & Bit(q)) && (need_leave_[q] & Bit(k))))
          open |= Bit(q);
      }
      stuck_ |= open == 0;
      if (std::popcount(open) != 1) continue;
      const int host = std::countr_zero(open);
      if (!(hosts_ & open)) guests_[host] = 0;
      hosts_ |= open;
      guests_[host] |= Bit(k);
      guests_on_host_ |= Bit(k);
      host_[k] = open;
    }
  }

  bool AllReachTheirBases() {
    for (int round = 0;; ++round) {
      if (stuck_ || !Close()) return false;
      if (!LayWasteOver()) break;
      FindHosts();
      // What is found so far shows no loss; more rounds are not worth their time. The set
      // found no longer keeps to what the cards need, so no watch goes on from it (and a
      // watch that takes it for the free set can only miss a loss).
      if (round + 1 == kRounds) {
        snapshots_ = 0;
        break;
      }
    }
    return OneOrderOfTwins();
  }

 private:
  static constexpr int kRounds = 3;

  // The least set of events, taking the stock's cards in one turn at a time; true when every
  // card reaches its base in it. kOrdered: the twin second_ leaves only after first_.
  // kWatch: second_ never leaves, and the finding stops, true, once it could take a pile
  // after first_.
  enum Mode { kFree, kOrdered, kWatch };
  template <Mode kMode = kFree>
  bool Close() {
    based_ = on_base_;
    leaves_ = 0;
    left_ = ends_ = 0;
    if constexpr (kMode == kFree) suspects_ = 0, snapshots_ = 0;
    empty_ = empty_now_;
    const Cards available = (kAllCards & ~in_waste_) | discard_cards_;
    // Cards with a stack card over them that has not left yet are looked at again only once
    // it has; cards with all their events are not looked at again.
    blocked_ = waits_to_leave_;
    return Run<kMode>(available & ~on_base_ & ~blocked_ & CanStart(), available, 0);
  }

  // Goes on finding the set from `dirty`, the cards to look at, after `first_turn` turns.
  template <Mode kMode>
  bool Run(Cards dirty, Cards available, int first_turn) {
    for (int turns = first_turn;; ++turns) {
      turn_ = turns;
      while (dirty) {
        const int card = std::countr_zero(dirty);
        dirty &= dirty - 1;
        const int snapshots = snapshots_;
        const Cards added = Add<kMode>(card);
        if constexpr (kMode == kFree) {
          if (snapshots_ != snapshots) {
            Snapshot& at = snapshot_[snapshots];
            at.dirty = dirty | Bit(card);
            at.available = available;
          }
        }
        dirty |= added & available & ~on_base_ & ~blocked_ & ~(based_ & ends_ & (left_ | ~stack_));
        if constexpr (kMode == kWatch) {
          if (SecondCanTakeAPile()) return true;
        }
      }
      if (discard_size_ + turns >= waste_size_) break;
      const int card = waste_[discard_size_ + turns];
      available |= Bit(card);
      dirty |= Bit(card) & ~blocked_;
    }
    return based_ == kAllCards;
  }

  // The cards with an event the first sets allow (the others are looked at when what they
  // wait for is added): a card clear of the run over it that can go home or ends a pile
  // where it lies, or a king that can go to an empty pile.
  Cards CanStart() const {
    const Cards kings_to_empty = empty_now_ ? kKings : 0;
    return (under_no_run_ & ((kAces | on_base_ << 1) | ~in_waste_ | kings_to_empty)) |
           (stack_ & kings_to_empty);
  }

  // The events of one card the set now allows; returns the cards that read what was added.
  template <Mode kMode>
  Cards Add(int card) {
    const Cards ends_before = ends_;
    constexpr bool kTwinsInOrder = kMode == kOrdered || kMode == kWatch;
    const Cards c = Bit(card);
    const bool clear = (need_base_[card] & ~based_) == 0;
    const Cards parents = kKin.parents[card], ended = parents & ends_;
    const int twin = kKin.twin[card];
    // In the ordered modes the second card waits for the first, its twin.
    const bool second = kTwinsInOrder && card == second_;
    // Watching, the second card never leaves: what is found is what can happen before it does.
    const bool held = second && (kMode == kWatch || !(left_ & Bit(first_)));
    // A king has no parents, so one of the two terms is always false. While a twin that
    // leaves first is not on its base, one parent is not enough.
    const bool twin_first =
        ((need_leave_[card] & Bit(twin)) != 0 || second) && !(based_ & Bit(twin));
    const bool to_pile = TakesAPile(parents, ended, twin_first) | (((c & kKings) != 0) & empty_);
    Cards added = 0;
    if (!held && !(based_ & c) && clear && NextOnItsBase(c) &&
        !((hosts_ & c) && (guests_[card] & ~based_))) {
      based_ |= c;
      if (guests_on_host_ & c) added |= host_[card];
      // The card under a run's card may now be clear; under a stack's card, what this frees
      // is found as it leaves (below).
      if (!(stack_ & c)) added |= below_[card];
      if (!(c & kKings)) added |= c << 1;
      added |= Bit(twin) & stack_ & (~left_ | (in_waste_ & ~ends_));
    }
    if (!(ends_ & c) && clear && (!(in_waste_ & c) || (to_pile && !held))) {
      ends_ |= c;
      // Read only by a card that must still leave its place, or end a pile from the waste.
      added |= kKin.children[card] & stack_ & (~left_ | (in_waste_ & ~ends_));
    }
    if (!held && stack_ & c && !(left_ & c) && (based_ & c || to_pile)) {
      // Its twin left before it, without an order between them, and it takes the one parent
      // that can end a pile so far: the twin may hold that parent (see OneOrderOfTwins).
      if (kMode == kFree && !(based_ & c) && (left_ & ~based_ & Bit(twin)) && ended != parents &&
          !(c & kKings)) {
        suspects_ |= c;
        // All found so far is found without it: its watch goes on from here.
        if (snapshots_ < kSnapshots) {
          snapshot_[snapshots_++] = {based_, left_, ends_before, blocked_, 0, 0, turn_,
                                     empty_, int8_t(card)};
        }
      }
      left_ |= c;
      left_turn_[card] = int8_t(turn_);
      left_order_[card] = ++leaves_;
      if (kTwinsInOrder && card == first_) added |= Bit(second_);
      // Under a stack's card only the cards waiting for it read that it left, and only those
      // with nothing else left to wait for can do anything new.
      for (Cards under = below_[card] & blocked_; under; under &= under - 1) {
        const int u = std::countr_zero(under);
        if ((need_leave_[u] & ~left_) != 0) continue;
        blocked_ &= ~Bit(u);
        added |= Bit(u);
      }
      if (bottoms_ & c && !empty_) {
        empty_ = true;
        added |= kKings & stack_ & (~left_ | (in_waste_ & ~ends_));
      }
    }
    return added;
  }

  // Whether a card with these parents, `ended` of them ending a pile, can take one: with a
  // twin that leaves first and is not on its base, only when both parents end one.
  static bool TakesAPile(Cards parents, Cards ended, bool twin_first) {
    return (ended != 0) & (!twin_first | (ended == parents));
  }
  // Whether the card's suit is on its base up to the card below it.
  bool NextOnItsBase(Cards c) const { return (c & kAces) || (based_ & (c >> 1)); }

  // Whether first_ is out and second_, its twin, can take a pile by the twins' rule.
  bool SecondCanTakeAPile() const {
    const Cards parents = kKin.parents[second_];
    return !(blocked_ & Bit(second_)) && (left_ & Bit(first_)) &&
           TakesAPile(parents, parents & ends_, !(based_ & Bit(first_)));
  }

  // Whether every card reaches its base with `second` leaving after its twin `first`. The
  // set need not be found in full. It is found with `second` kept from leaving: once it
  // could take a pile, the set in this order holds all found so, then its leave, and so all
  // that the free set holds, as their rules differ only for it: every card reaches its base.
  // When it can neither take a pile nor go home by the end, it never leaves in this order.
  // Kept from leaving, the set goes on from the free set as it was when `second` was about
  // to leave, when that was kept: all found by then was found without it.
  bool WorksInOrder(int first, int second) {
    first_ = int8_t(first), second_ = int8_t(second);
    const Snapshot* from = nullptr;
    for (int i = 0; i < snapshots_; ++i)
      if (snapshot_[i].card == second) from = &snapshot_[i];
    if (from) {
      based_ = from->based, left_ = from->left, ends_ = from->ends, blocked_ = from->blocked;
      empty_ = from->empty;
      // Cards laid over others since wait for them too (what was found keeps to that).
      for (Cards w = waits_to_leave_ & ~left_ & ~blocked_; w; w &= w - 1) {
        const int u = std::countr_zero(w);
        if (need_leave_[u] & ~left_) blocked_ |= Bit(u);
      }
      if (Run<kWatch>(from->dirty & ~blocked_, from->available, from->turn)) return true;
    } else if (Close<kWatch>()) {
      return true;
    }
    // Else only its way home is left.
    if ((blocked_ & Bit(second)) || !(left_ & Bit(first)) || (need_base_[second] & ~based_) != 0 ||
        !NextOnItsBase(Bit(second)))
      return false;
    return Close<kOrdered>();
  }

  // False when, for twins the free set found out of their order (the second in suspects_),
  // neither order lets every card home.
  bool OneOrderOfTwins() {
    for (Cards ys = suspects_; ys; ys &= ys - 1) {
      const int y = std::countr_zero(ys), x = kKin.twin[y];
      const bool works = WorksInOrder(x, y) || WorksInOrder(y, x);
      first_ = second_ = 0;
      if (!works) return false;
    }
    return true;
  }

  // The cards turned before a waste card can leave and after it lie over it: true when that
  // adds to what some card needs and the set found can change for it. It cannot when each
  // card laid over another had left before it in the order the set was found in, and none is
  // its twin (which changes what it needs to take a pile): that order then keeps to the new
  // needs too (a waste card's events all come with its leaving), so the same set, at the
  // same turns, is found again. (A host the new needs would give a card is then not looked
  // for, which can only miss a loss.)
  bool LayWasteOver() {
    bool changes = false;
    std::array<Cards, 53> first{};  // the first n waste cards
    for (int n = 0; n < waste_size_; ++n) first[n + 1] = first[n] | Bit(waste_[n]);
    for (int i = 0; i < waste_size_; ++i) {
      const int card = waste_[i];
      const int turned = discard_size_ + left_turn_[card];  // waste cards out by then
      if (turned <= i + 1) continue;
      const Cards laid = first[turned] & ~first[i + 1] & ~need_leave_[card];
      if (laid == 0) continue;
      need_leave_[card] |= laid;
      waits_to_leave_ |= Bit(card);
      // A twin laid over it also changes what it needs to take a pile.
      if (laid & Bit(kKin.twin[card])) changes = true;
      for (Cards c = laid; c; c &= c - 1)
        if (left_order_[std::countr_zero(c)] > left_order_[card]) changes = true;
    }
    return changes;
  }

  // Only the entries of cards in play are written and read.
  const Cards on_base_;
  Cards in_waste_ = 0, discard_cards_ = 0, stack_ = 0, bottoms_ = 0;
  Cards under_no_run_ = 0;  // cards with no card of a run over them
  bool empty_now_ = false, empty_ = false;
  std::array<Cards, 53> need_leave_, need_base_, below_;
  // A host's guests, which go home before it; a guest's host. Entries are written for the
  // cards in hosts_ and guests_on_host_.
  std::array<Cards, 53> guests_, host_;
  Cards hosts_ = 0, guests_on_host_ = 0;
  bool stuck_ = false;  // a card that no parent can ever take must leave by one
  std::array<int8_t, 52> waste_{};  // the discard pile bottom first, then the stock in turn
  int discard_size_ = 0, waste_size_ = 0;
  Cards based_ = 0, left_ = 0, ends_ = 0;
  Cards blocked_ = 0;  // cards under a stack card that has not left
  int8_t first_ = 0, second_ = 0;  // twins in the order the ordered modes keep
  // What was found when a suspect was about to leave, and what was left to look at.
  struct Snapshot {
    Cards based, left, ends, blocked;
    Cards dirty, available;  // filled in as Add returns
    int turn;
    bool empty;
    int8_t card;
  };
  static constexpr int kSnapshots = 4;
  std::array<Snapshot, kSnapshots> snapshot_;
  int snapshots_ = 0;
  Cards suspects_ = 0;  // cards that left after their twin, out of the twins' order
  Cards waits_to_leave_ = 0;  // cards with a stack card over them at the start of a round
  std::array<int8_t, 53> left_turn_{};  // the turns after which a waste card could leave
  int turn_ = 0;
  std::array<int8_t, 53> left_order_;  // when each card left, in the order the set was found
  int leaves_ = 0;
};

}  // namespace

bool KlondikeModel::Hopeless(const State& s) {
  return !Relaxation(s).AllReachTheirBases();
}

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
