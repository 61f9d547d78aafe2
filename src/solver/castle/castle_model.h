// Castle as the search plays it: the rules model, an order of moves, the safe moves to the
// bases and each move as the keys a player types. A reversal is not a move of its own: a move
// may reverse a pile first and then plays a card from it or onto it.
//
// Why no winning line is lost: a reversal of pile p changes no other pile, the reserve or the
// bases, and whether a card fits a base or a pile other than p does not depend on p; so a move
// that neither takes from p nor lays on p is as legal before the reversal as after it, and
// leads to the same table. In a winning line, move every such move that follows a reversal of
// p ahead of it, until each reversal is followed by a move from p or onto p. No line ends with
// a reversal left so: the reversal of a pile of two or more cards is followed by the moves that
// take them away, and the rules' reversal of a pile of 0 or 1 card changes no card (a line
// without it leaves a table that differs only in that pile's reversal being unused, which
// leaves every move of the line as legal as it was).
#pragma once
#include <string>

#include "games/castle/castle_rules.h"

namespace korvane::solver {

struct CastleModel {
  using State = games::castle::Castle;
  struct Move {
    int8_t reverse = 0;  // the pile 1..7 reversed first, or 0
    games::castle::Move play;
    // The order LegalMoves weighed the move at, while it had the table at hand (see Priority):
    // no part of what the move does, so moves are compared without it.
    int order = 0;
    bool operator==(const Move& o) const { return reverse == o.reverse && play == o.play; }
  };
  // The rules' moves less the reversals (8 to the bases, 7 from the reserve and 6 from each
  // pile onto the others), and after each pile's reversal its new top card to its base or onto
  // one of 6 piles, and a card from the reserve or one of 6 piles onto it: 57 + 7 * 14.
  using Moves = games::kit::MoveList<Move, 57 + 7 * 14>;

  // A line that leaves the order seldom comes far before it ends stuck (a pass that leaves it
  // twice searches a few thousand tables), while the deals the order misleads are mostly won
  // after three to six departures: ten passes find them where a full search spends millions of
  // tables under the first misstep. (Measured on 10,000 deals at 1,000,000 tables: every deal
  // won, mean 1,289 tables; with three passes 71 were left unknown.)
  static constexpr int kDiscrepancyPasses = 10;

  static Moves LegalMoves(const State& s);
  static bool Apply(State& s, const Move& m);
  static bool Won(const State& s) { return s.Won(); }
  static uint64_t Hash(const State& s);
  static int Priority(const State&, const Move& m) { return m.order; }
  static bool SafeMove(const State& s, Move& m);
  // "Q" takes the reserve's card, a letter a pile's; then "Z" or a pile's letter. Ctrl+letter
  // reverses a pile first (in either phase) and counts as its letter.
  static std::string Keys(const Move& m);
};

}  // namespace korvane::solver
