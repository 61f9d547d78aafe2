// Klondike as the search plays it: the rules model, an order of moves, the safe moves to the
// bases, the tables that can no longer be won and each move as the keys a player types. The
// stock's turns are not moves of their own: a move may turn some cards first and then plays
// the discard pile's new top card. A move that empties a pile without turning a card up is
// made only together with the move that fills the pile again (the proof is in the source).
//
// Why no winning line is lost: turning a card changes neither the tableau nor the bases, so a
// move that takes no card from the discard pile is as legal before a turn as after it, and
// leads to the same table. In a winning line, move every such move that follows a run of
// turns ahead of the run, until each run of turns is followed by a play from the discard pile;
// the line still wins, and no line can end with turns, since a won table has no card left on
// the discard pile. Each run of turns with the play after it is one move here.
#pragma once
#include <cstdint>
#include <string>

#include "games/klondike/klondike_rules.h"

namespace korvane::solver {

struct KlondikeModel {
  using State = games::klondike::Klondike;
  struct Move {
    int8_t turns = 0;  // the stock's cards turned onto the discard pile first
    games::klondike::Move play;
    // A move that empties a pile onto another, made before everything else; `play` then
    // fills the emptied pile (why an emptied pile is always filled at once: in the source).
    bool empties_first = false;
    games::klondike::Move first;
    static Move Play(const games::klondike::Move& play) {
      Move m;
      m.play = play;
      return m;
    }
    bool operator==(const Move&) const = default;
  };
  // The rules' moves, for each of the stock's up to 24 cards a base and seven piles, and for
  // each of up to 14 moves that empty a pile (7 runs, each onto one of two cards) the up to 4
  // kings that can fill it.
  using Moves =
      games::kit::MoveList<Move, 1 + 8 * (1 + games::klondike::kPiles) + 24 * 8 + 14 * 4>;

  static Moves LegalMoves(const State& s);
  static bool Apply(State& s, const Move& m);
  static bool Won(const State& s) { return s.Won(); }
  // A hash of what can differ between the tables of one search, with the piles in any order
  // (the proof is in the source).
  static uint64_t Hash(const State& s);
  static int Priority(const State& s, const Move& m);
  // Most deals are lost, and most of those are proved so in a few hundred tables.
  static constexpr uint64_t kFirstFullPassBudget = 2000;
  static bool SafeMove(const State& s, Move& m);
  // The hash of a table won whenever this one is, with more cards on the bases (0: none),
  // from this one's hash.
  static uint64_t DominatingHash(const State& s, uint64_t hash);
  // True when some card can provably never reach its base, whatever is played (the proof is
  // in klondike_relaxation.cpp): what must happen before what, the stock's single pass
  // included.
  static bool Hopeless(const State& s);
  // "Q" turns the stock's card and any next key lays it on the discard pile; "X" takes the
  // discard pile's card, a letter a pile's run; then "Z" for the bases or the pile's letter.
  static std::string Keys(const Move& m);
};

}  // namespace korvane::solver
