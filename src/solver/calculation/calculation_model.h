// Calculation as the search plays it: the rules model, an order of moves, the safe moves to
// the foundations and each move as the keys a player types.
//
// A reversal is free and may be made again at any time, so a table and the same table with
// any of its discard piles turned over can each be reached from the other: they are won or
// lost together. The search keeps one entry for all of them (the hash takes each pile in the
// smaller of its two orders) and makes no reversal on its own: a move may turn its pile over
// first. Every other move touches one pile at most, so this reaches every move of every
// orientation of the table.
#pragma once
#include <string>

#include "games/calculation/calculation_rules.h"

namespace korvane::solver {

struct CalculationModel {
  using State = games::calculation::Calculation;
  struct Move {
    bool reverse_first = false;  // the move's pile is turned over first
    games::calculation::Move play;
    bool operator==(const Move&) const = default;
  };
  // The rules' moves, and from each pile turned over its card to the four foundations and the
  // stock's card onto it.
  using Moves = games::kit::MoveList<Move, games::calculation::kMaxMoves + 3 * 5>;

  static Moves LegalMoves(const State& s);
  static bool Apply(State& s, const Move& m);
  static bool Won(const State& s) { return s.Won(); }
  static uint64_t Hash(const State& s);
  static int Priority(const State& s, const Move& m);
  // Another order, for deals whose win keeps the piles as they lie where Priority turns them
  // (seed 3448: won at 621,771 nodes in Priority's order alone). Its limited passes are cheap
  // and come first; the deals it does not win are left to Priority's passes, which they did
  // not delay by more than their share.
  static int SecondPriority(const State& s, const Move& m);
  static constexpr int kSecondOrderPasses = 3;
  static constexpr uint64_t kSecondOrderShare = 50;
  static bool SafeMove(const State& s, Move& m);
  // "Q" turns the stock's card, a letter takes a discard pile's; then "W".."Z" for a
  // foundation or, for the stock's card, a pile's letter. Ctrl+letter reverses a pile and takes
  // its card; the pile's own letter then puts it back.
  static std::string Keys(const Move& m);
  // A deal the order gets wrong is won a few departures from it, three in the hardest
  // (seeds 2250, 2709, 3448 and 8778): a full search that starts down the wrong first move
  // never comes back up, as the stock's turns under it are too many. So a fourth limited pass
  // with up to half of the budget each; the deals are nearly all won, so the full pass after
  // them has little left to settle.
  static constexpr int kDiscrepancyPasses = 4;
  static constexpr uint64_t kLimitedPassShare = 2;
};

}  // namespace korvane::solver
