#include "solver/klondike_model.h"

#include <array>

#include "cards/card.h"
#include "games/kit/game_keys.h"

namespace korvane::solver {
namespace {

using namespace games::klondike;

// The pile a move takes its run from; none for the stock and the discard pile.
const TableauPile* SourcePile(const Klondike& s, const Move& m) {
  return m.from == From::kPile ? &s.pile(m.from_pile) : nullptr;
}

int BaseHeight(const Klondike& s, int suit_index) { return s.bases[suit_index].size(); }

}  // namespace

KlondikeModel::Moves KlondikeModel::LegalMoves(const State& s) {
  Moves moves;
  for (const games::klondike::Move& m : games::klondike::LegalMoves(s))
    if (m.from != From::kStock) moves.push_back(Move{0, m});
  const Source discard{From::kDiscard};
  for (int turns = 1; turns <= s.stock.size(); ++turns) {
    const int card = s.stock[s.stock.size() - turns];
    if (FitsOnBase(s, card)) moves.push_back(Move{int8_t(turns), games::klondike::Move::ToBases(discard)});
    for (int n = 1; n <= kPiles; ++n)
      if (FitsOnPile(s, n, card, card))
        moves.push_back(Move{int8_t(turns), games::klondike::Move::ToPile(discard, n)});
  }
  return moves;
}

bool KlondikeModel::Apply(State& s, const Move& m) {
  for (int i = 0; i < m.turns; ++i)
    if (!MoveStockToDiscard(s)) return false;
  return games::klondike::Apply(s, m.play);
}

int KlondikeModel::Priority(const State& s, const Move& macro) {
  const games::klondike::Move& m = macro.play;
  if (macro.turns > 0) return (m.to == To::kBases ? 45 : 35) - macro.turns;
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

// A card of rank r on the tableau or the discard pile is needed there only as a place for a
// card of rank r - 1 of the other colour; when both those cards are on their bases (bases
// only ever grow, nothing leaves them) it never is. Moving it to its base then keeps a winnable
// table winnable. Proof: take a winning line from the table S; play it from S' (S with the card
// c on its base), leaving out the moves of c. Through the line S' stays S with c taken out of
// play: c lies at an end of its pile or within the discard pile (nothing may be built on it),
// so every other move sees the same top cards and the same run bottoms in S' (a run that ends
// with c moves without it; a run of c alone moved to another pile is a move of c, and S' has
// turned the card under it up already); the bases of S' are those of S plus c, so each base
// move of S still fits; and S ends won, so S' does.
bool KlondikeModel::SafeMove(const State& s, Move& m) {
  auto safe = [&](int card) {
    if (!FitsOnBase(s, card)) return false;
    const int r = cards::Rank(card);
    for (int suit = 0; suit < kBases; ++suit)
      if (cards::DifferentColours(card, suit * cards::kRanksPerSuit + 1) &&
          BaseHeight(s, suit) < r - 1)
        return false;
    return true;
  };
  for (int p = 1; p <= kPiles; ++p) {
    if (s.pile(p).empty() || !safe(s.pile(p).last())) continue;
    m = Move{0, games::klondike::Move::ToBases(Source{From::kPile, p})};
    return true;
  }
  if (!s.discard.empty() && safe(s.discard.back())) {
    m = Move{0, games::klondike::Move::ToBases(Source{From::kDiscard})};
    return true;
  }
  return false;
}

// Whether every card can still reach its base, by a relaxation that keeps only the order in
// which things must happen. For each card not on its base three events, each of which can only
// happen after the events it needs (all of them, or one of each alternative) have happened:
//
//   Base(c)   c goes to its base: it needs the suit's next lower card on its base, and c at
//             the end of its place (Clear(c)).
//   Leave(c)  a card that lies in a stack (the stock, the discard pile, a pile's face-down
//             cards and the first face-up card, which carries the run above it) leaves it: it
//             needs Clear(c) and a place to go: its base (Base(c)), an empty pile (a king; taken
//             as always possible) or a pile ending in one of its two parents (End(p): the next
//             rank up, the other colour).
//   End(p)    p ends a pile at some time: p in a pile needs Clear(p); p on the discard pile or
//             in the stock needs Clear(p) and to be moved to a pile (a king, or End of one of
//             its parents); p on its base never.
//   Clear(c)  everything over c has gone: the discard pile's cards over it have left; in a
//             pile, the face-down cards over it and the first face-up card have left, and when c
//             is face up, the face-up cards over it are on their bases (a run moves whole, so
//             those cards stay over c until they go to their bases one by one, from the top).
//             The stock's cards are over nothing that matters: any of them may be played as
//             soon as it is turned.
//
// Each rule is one the rules force: in any line of play an event happens only after what it
// needs has happened (cards laid later on c only add to what must go first). So every event of
// any line lies in the least set of events closed under the rules, by induction on the line's
// moves; when that set lacks some Base(c), no line wins. The set is found by sweeping the
// rules until nothing is added. It holds, among others, the case of a card over a lower card
// of its suit whose two parents are on their bases or under it: the card can leave only for
// its base, after the lower card, which cannot leave before it.
bool KlondikeModel::Hopeless(const State& s) {
  using Cards = uint64_t;  // bit c: card c
  auto bit = [](int card) { return Cards(1) << card; };
  Cards on_base = 0, in_waste = 0, stack = 0;
  std::array<Cards, 53> need_leave{}, need_base{};
  for (const Base& b : s.bases)
    for (int card : b) on_base |= bit(card);
  Cards over = 0;
  for (int i = s.discard.size() - 1; i >= 0; --i) {
    need_leave[s.discard[i]] = over;
    over |= bit(s.discard[i]);
  }
  for (int card : s.discard) in_waste |= bit(card);
  for (int card : s.stock) in_waste |= bit(card);
  stack |= in_waste;
  for (const TableauPile& pile : s.piles) {
    const int bottom = pile.size() - pile.face_up;  // the first face-up card's place
    Cards leave_over = 0, base_over = 0;
    for (int i = pile.size() - 1; i >= 0; --i) {
      const int card = pile.cards[i];
      need_leave[card] = leave_over;
      if (i >= bottom) need_base[card] = base_over;
      if (i > bottom) base_over |= bit(card);
      if (i <= bottom) {
        leave_over |= bit(card);
        stack |= bit(card);
      }
    }
  }
  std::array<Cards, 53> parents{};
  for (int card = 1; card <= cards::kCardsInDeck; ++card) {
    if (cards::Rank(card) == cards::kKing) continue;
    for (int suit = 0; suit < kBases; ++suit) {
      const int parent = suit * cards::kRanksPerSuit + cards::Rank(card) + 1;
      if (cards::DifferentColours(parent, card)) parents[card] |= bit(parent);
    }
  }
  Cards based = on_base, left = 0, ends = 0;
  for (bool grew = true; grew;) {
    grew = false;
    for (int card = 1; card <= cards::kCardsInDeck; ++card) {
      const Cards c = bit(card);
      if ((need_leave[card] & ~left) != 0) continue;  // a stack card over it stays
      const bool clear = (need_base[card] & ~based) == 0;
      const bool to_pile =
          cards::Rank(card) == cards::kKing || (parents[card] & ends) != 0;
      if (!(based & c) && clear && (cards::Rank(card) == cards::kAce || based & bit(card - 1))) {
        based |= c;
        grew = true;
      }
      if (!(ends & c) && !(on_base & c) && clear && (!(in_waste & c) || to_pile)) {
        ends |= c;
        grew = true;
      }
      if (stack & c && !(left & c) && (based & c || to_pile)) {
        left |= c;
        grew = true;
      }
    }
  }
  const Cards all = ((Cards(1) << (cards::kCardsInDeck + 1)) - 1) & ~Cards(1);
  return based != all;
}

std::string KlondikeModel::Keys(const Move& macro) {
  std::string keys;
  for (int i = 0; i < macro.turns; ++i) keys += "QX";
  const games::klondike::Move& m = macro.play;
  auto destination = [&] {
    return m.to == To::kBases ? std::string("Z") : games::kit::LetterKey('A', m.to_pile);
  };
  switch (m.from) {
    case From::kStock: return keys + "QX";
    case From::kDiscard: return keys + "X" + destination();
    case From::kPile: return keys + games::kit::LetterKey('A', m.from_pile) + destination();
  }
  return keys;
}

}  // namespace korvane::solver
