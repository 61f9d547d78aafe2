#include "solver/calculation/calculation_model.h"

#include <algorithm>

#include "cards/card.h"
#include "games/calculation/calculation_keys.h"
#include "games/kit/table_hash.h"

namespace korvane::solver {
namespace {

using namespace games::calculation;

// How many cards foundation k takes before it takes `rank`; 14 when it never will again.
int Wait(const Calculation& s, int k, int rank) {
  const int placed = s.foundation(k).size();
  for (int j = placed + 1; j <= kFoundationCards; ++j)
    if (NeededRank(k, j) == rank) return j - placed - 1;
  return kFoundationCards + 1;
}

// How soon any foundation takes a card of this rank.
int SoonestWait(const Calculation& s, int rank) {
  int best = kFoundationCards + 1;
  for (int k = 1; k <= kFoundations; ++k) best = std::min(best, Wait(s, k, rank));
  return best;
}

// The stock's card laid over a pile's end card (its top, or its bottom for a pile turned over
// first): a fit when the end card is needed later than the card, so the card comes off first,
// rated `fit` less how much later; otherwise `misfit` less how much sooner, never below 0.
int LayRating(const Calculation& s, int end_card, int fit, int misfit) {
  const int card_wait = SoonestWait(s, cards::Rank(s.stock.back()));
  const int end_wait = SoonestWait(s, cards::Rank(end_card));
  if (end_wait >= card_wait) return fit - (end_wait - card_wait);
  return std::max(misfit - (card_wait - end_wait), 0);
}

// Whether some foundation takes the end card straight after the card: laid on it, the card
// uncovers the very card that foundation wants next.
bool TakenRightAfter(const Calculation& s, int card, int end_card) {
  for (int k = 1; k <= kFoundations; ++k) {
    const int wait = Wait(s, k, cards::Rank(card));
    if (wait <= kFoundationCards && Wait(s, k, cards::Rank(end_card)) == wait + 1) return true;
  }
  return false;
}

int PileOf(const games::calculation::Move& m) {
  return m.kind == MoveKind::kToFoundation ? m.source : m.target;
}

}  // namespace

CalculationModel::Moves CalculationModel::LegalMoves(const State& s) {
  Moves moves;
  for (const games::calculation::Move& m : games::calculation::LegalMoves(s))
    if (m.kind != MoveKind::kReverse) moves.push_back(Move{false, m});
  for (int p = 1; p <= kPiles; ++p) {
    const DiscardPile& pile = s.pile(p);
    if (pile.size() < 2) continue;  // turned over, it is the same
    for (int k = 1; k <= kFoundations; ++k)
      if (FitsOnFoundation(s, k, pile.front())) moves.push_back(Move{true, ToFoundation(p, k)});
    if (!s.stock.empty()) moves.push_back(Move{true, ToPile(p)});
  }
  return moves;
}

bool CalculationModel::Apply(State& s, const Move& m) {
  if (m.reverse_first && !games::calculation::Apply(s, Reverse(PileOf(m.play)))) return false;
  return games::calculation::Apply(s, m.play);
}

uint64_t CalculationModel::Hash(const State& s) {
  games::kit::TableHash hash;
  hash.AddPile(s.stock.cards());
  for (const Foundation& f : s.foundations) hash.AddPile(f.cards());
  for (const DiscardPile& p : s.piles) {
    const auto cards = p.cards();
    const bool reversed_smaller = std::lexicographical_compare(cards.rbegin(), cards.rend(),
                                                               cards.begin(), cards.end());
    if (reversed_smaller) {
      for (auto it = cards.rbegin(); it != cards.rend(); ++it) hash.Add(*it);
      hash.Add(0x80 | int(cards.size()));
    } else {
      hash.AddPile(cards);
    }
  }
  return hash.value();
}

int CalculationModel::Priority(const State& s, const Move& macro) {
  const games::calculation::Move& m = macro.play;
  if (macro.reverse_first) {
    if (m.kind == MoveKind::kToFoundation) return 95;
    return LayRating(s, s.pile(m.target).front(), 79, 39);
  }
  switch (m.kind) {
    case MoveKind::kToFoundation: return m.source == kStock ? 90 : 100;
    case MoveKind::kReverse: return 5;
    case MoveKind::kToPile: break;
  }
  // The stock's card on a pile: best over a card needed later than itself; an empty pile is as
  // good as such a card.
  const DiscardPile& pile = s.pile(m.target);
  if (pile.empty()) return 60;
  return LayRating(s, pile.back(), 80, 40);
}

// Rated as above, a card laid on a pile turned over comes one point below the same fit on the
// pile as it lies, so the order turns one pile back and forth for whichever end fits better
// and lays most of the stock on it (seed 3448: 17 cards on A, B and C left empty), its cards
// buried far from their turn. This order keeps the piles as they lie: a pile turned over takes
// the card only below every unturned pile, and an empty pile comes before any but a close fit.
// The one exception, and first of all: a pile turned over to end in the card that a foundation
// takes straight after the stock's card, so that the two come off one after the other (seed
// 3448 is won one departure from the order without it, none with it).
int CalculationModel::SecondPriority(const State& s, const Move& macro) {
  const games::calculation::Move& m = macro.play;
  if (m.kind != MoveKind::kToPile) return Priority(s, macro);
  const DiscardPile& pile = s.pile(m.target);
  if (macro.reverse_first) {
    if (TakenRightAfter(s, s.stock.back(), pile.front())) return 81;
    return LayRating(s, pile.front(), 39, 10);
  }
  if (pile.empty()) return 77;
  return LayRating(s, pile.back(), 80, 40);
}

// Foundations follow ranks only, and each takes every rank once. When a card fits foundation
// k and every other foundation has taken its card of that rank already, the card is needed
// nowhere else: no card is ever laid on it by rank, and only foundation k will take a card of
// its rank again, so every winning line must end by laying this very card there. Laying it
// there now keeps a winnable table winnable. Proof: play a winning line of S from S' (S with
// the card on foundation k), leaving out the moves of the card. Until it reaches foundation k, foundation k
// of S waits for this rank and takes nothing, so every other move finds the same foundations
// and the same top cards (a discard pile of S' is that of S with the card left out, also after
// a reversal); after it the two tables are the same.
bool CalculationModel::SafeMove(const State& s, Move& m) {
  for (int source = kStock; source <= kPiles; ++source) {
    if (!HasCard(s, source)) continue;
    const int rank = cards::Rank(TopCard(s, source));
    int fits = 0, waiting = 0;
    for (int k = 1; k <= kFoundations; ++k) {
      if (FitsOnFoundation(s, k, TopCard(s, source))) fits = k;
      if (Wait(s, k, rank) <= kFoundationCards) ++waiting;
    }
    if (fits && waiting == 1) {
      m = Move{false, ToFoundation(source, fits)};
      return true;
    }
  }
  return false;
}

std::string CalculationModel::Keys(const Move& macro) {
  const games::calculation::Move& m = macro.play;
  const std::string letter = PileKey(PileOf(m));
  switch (m.kind) {
    case MoveKind::kToFoundation:
      // Ctrl+letter turns the pile over and takes its card in the same key.
      if (macro.reverse_first) return "^" + letter + FoundationKey(m.target);
      return SourceKey(m.source) + FoundationKey(m.target);
    case MoveKind::kToPile:
      // The pile's own letter puts the card taken back before the stock's card is turned.
      return (macro.reverse_first ? "^" + letter + letter : "") + kStockKey + letter;
    case MoveKind::kReverse: {
      const std::string letter = PileKey(m.target);
      return "^" + letter + letter;
    }
  }
  return "";
}

}  // namespace korvane::solver
