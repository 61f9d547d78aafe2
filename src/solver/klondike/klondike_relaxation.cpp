#include "solver/klondike/klondike_relaxation.h"

#include <array>
#include <bit>

#include "cards/card.h"
#include "solver/klondike/klondike_card_set.h"

namespace korvane::solver::klondike {
namespace {

using namespace games::klondike;

}  // namespace

// The terms, as the code below uses them:
//
//   card       1..52, bit c of a `Cards` word (klondike_card_set.h).
//   parent     a card of the next rank up and the other colour: a card is laid on one of its
//              two parents in a pile (a king has none). Its children are the reverse.
//   twin       the card of the same rank and colour (clubs and spades, diamonds and hearts):
//              it has the same two parents.
//   stack      what a card leaves one at a time, from the top: the stock, the discard pile,
//              and in a pile its face-down cards with the first face-up card, which carries
//              the run (the face-up cards above it) wherever it goes.
//   waste      the discard pile bottom first, then the stock in the order it is turned.
//   turn       how many of the stock's cards are turned so far.
//   event      Base(c), Leave(c), End(c), Clear(c) and Empty, defined below; based_, left_
//              and ends_ hold the cards whose Base, Leave and End the set has.
//   the set    the least set of events closed under the rules below, found card by card
//              (Close, Run, Add); a card is dirty while it is to be looked at again, blocked
//              while a stack card over it has not left.
//   free set   the set found with no order kept between twins (kFree).
//   suspect    a card that left after its twin in the free set by a pile with only one parent
//              ending one, while the twin was off its base: the set is found again with the
//              twins in each order (kWatch, then kOrdered), the watch going on, where it can,
//              from a snapshot of the free set taken as the suspect was about to leave.
//   host       the one parent that can ever take a card (its guest) that lies over a lower
//              card of its suit in its stack: the guest stays on it until it goes home.
//   round      one finding of the free set; then the waste cards turned after a waste card but
//              before it could leave, which lie over it, are added to what it needs, and the
//              set is found again, up to kRounds times.
//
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

bool AllReachTheirBases(const Klondike& s) { return Relaxation(s).AllReachTheirBases(); }

}  // namespace korvane::solver::klondike
