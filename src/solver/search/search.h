// One depth-first search for every game, played through a model of the game's rules:
//
//   State, Move              the table (with whatever else a move needs) and a move
//   LegalMoves(s)            the rules' legal moves (a model may fold a few into one move)
//   Apply(s, m) -> bool      the rules' move (or moves, in order)
//   Won(s), Hash(s)          the rules' won and hash (or a hash shared by tables that are
//                            provably won or lost together, proved in the model)
//   Priority(s, m) -> int    the order to try moves in, highest first; below 0: never worth
//                            trying (each model proves why in a comment)
//   SafeMove(s, m) -> bool   a move that keeps every winnable table winnable, made without
//                            trying the others (each model proves its rule in a comment)
//   Hopeless(s) -> bool      optional: a table that provably cannot be won
//   DominatingHash(s, h)     optional: from s and its hash h, the hash of a table that is
//                            won whenever s is (0: none), so that s is lost when that table
//                            was proved lost
//   kFirstFullPassBudget     optional: a full search of so many tables before the limited
//                            passes
//   kDiscrepancyPasses       optional: how many limited passes (when the limits ask for any)
//   kLimitedPassShare        optional: a limited pass searches up to 1/kLimitedPassShare of
//                            the budget (3 unless named)
//   SecondPriority(s, m)     optional: another order (the same rule: below 0, never worth
//                            trying), whose kSecondOrderPasses limited passes (0, 1, ...
//                            departures) come before all the others, together up to
//                            1/kSecondOrderShare of the budget
//
// A table is expanded once: its hash goes into a visited set on the way in, so a table met
// again by another path (or around a cycle) is not searched twice. Marking on entry keeps the
// search complete: whatever can be reached from a table is searched below the first visit.
// The path is kept on an explicit stack, so a long line cannot overflow the thread's stack.
//
// A table is lost when every move from it leads to a lost table (or none is left; the moves a
// model rates below 0 never win where the others lose), and the search remembers it, for the
// passes after this one too: when a table's moves have all been tried and each child was
// hopeless, remembered as lost or searched to the end as lost. A child that was only seen
// before in this pass (on the path, around a cycle, or cut off) or cut off by the budget, and
// a move left out by a limited pass, leave the table unproved.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "solver/search/outcome.h"
#include "solver/search/visited_set.h"

namespace korvane::solver {

struct SearchLimits {
  uint64_t node_budget = 200000;  // tables expanded before the answer is "unknown"
  int max_depth = 4000;           // frames on the path; deeper is cut off (then "unknown")
  bool safe_moves = true;         // false: the plain search, every move a branch
  // Passes that may leave the move order only a few times (0, 1, ... times) before the full
  // search, each with up to a third of the budget (or the model's share): a deal won after
  // one early misstep of the order is found without searching everything under the misstep
  // first. What they prove
  // lost the full search does not search again, so a lost deal loses little to them.
  int discrepancy_passes = 3;
  // Asked every kTimeCheckNodes tables when set: true ends the search at once ("unknown"),
  // for an answer wanted within a time rather than a number of tables.
  std::function<bool()> out_of_time = {};
};

inline constexpr uint64_t kTimeCheckNodes = 256;

template <typename Move>
struct SearchResult {
  Outcome outcome = Outcome::kUnknown;
  std::vector<Move> line;  // the winning moves, in order, when winnable
  uint64_t nodes = 0;      // tables expanded
  bool timed_out = false;  // limits.out_of_time ended it
};

template <typename Model>
class Search {
 public:
  using State = typename Model::State;
  using Move = typename Model::Move;
  using Moves = decltype(Model::LegalMoves(std::declval<const State&>()));

  explicit Search(SearchLimits limits = {}) : limits_(limits) {}

  SearchResult<Move> Run(const State& start) {
    nodes_ = 0;
    timed_out_ = false;
    next_time_check_ = 0;
    lost_.Reset();
    SearchResult<Move> result;
    result.outcome = Outcome::kUnknown;
    bool settled = false;
    if (limits_.discrepancy_passes > 0 && FirstFullPassBudget() > 0) {
      result.outcome = FullPass(start, std::min(limits_.node_budget, FirstFullPassBudget()));
      settled = result.outcome != Outcome::kUnknown;
    }
    if constexpr (kHasSecondOrder) {
      if (limits_.discrepancy_passes > 0) {
        second_order_ = true;
        const uint64_t end = limits_.node_budget / Model::kSecondOrderShare;
        for (int d = 0; d < Model::kSecondOrderPasses && !settled; ++d)
          settled = LimitedPass(start, end, d, result.outcome);
        second_order_ = false;
      }
    }
    const int passes = DiscrepancyPasses();
    for (int d = 0; d < passes && !settled; ++d)
      settled = LimitedPass(
          start, std::min(limits_.node_budget, nodes_ + limits_.node_budget / LimitedPassShare()),
          d, result.outcome);
    if (!settled) result.outcome = FullPass(start, limits_.node_budget);
    return Answer(result);
  }

  // For the deal that Run has just left unknown: one more full search of up to `more_nodes`
  // tables, which does not search again what Run proved lost, so it goes on past where Run's
  // budget stopped it rather than starting over.
  SearchResult<Move> Continue(const State& start, uint64_t more_nodes) {
    nodes_ = 0;
    timed_out_ = false;
    next_time_check_ = 0;
    SearchResult<Move> result;
    result.outcome = FullPass(start, more_nodes);
    return Answer(result);
  }

  std::size_t visited_bytes() const { return visited_.bytes(); }

 private:
  static constexpr int kNoLimit = 1 << 30;

  Outcome FullPass(const State& start, uint64_t budget_end) {
    pass_budget_ = budget_end;
    discrepancy_limit_ = kNoLimit;
    bool limited = false;
    return Pass(start, limited);
  }

  // The result of the pass just ended: its line when won, the nodes of this search.
  SearchResult<Move> Answer(SearchResult<Move> result) const {
    if (result.outcome == Outcome::kWinnable) result.line = line_;
    result.nodes = nodes_;
    result.timed_out = timed_out_ && result.outcome == Outcome::kUnknown;
    return result;
  }
  static constexpr bool kHasSecondOrder =
      requires(const State& s, const Move& m) { Model::SecondPriority(s, m); };

  // A pass that may leave the order up to `departures` times, until the search has expanded
  // `budget_end` tables in all. It settles a deal when it wins, or when it left no move out.
  bool LimitedPass(const State& start, uint64_t budget_end, int departures, Outcome& outcome) {
    pass_budget_ = budget_end;
    discrepancy_limit_ = departures;
    bool limited = false;
    outcome = Pass(start, limited);
    return outcome == Outcome::kWinnable || (outcome == Outcome::kNotWinnable && !limited);
  }

  Outcome Pass(const State& start, bool& limited_away) {
    visited_.Reset();
    stack_.clear();
    line_.clear();
    cut_off_ = false;
    limited_away_ = false;
    State first = start;
    if (Enter(first, 0, 0) == Entered::kWon) return Outcome::kWinnable;
    while (!stack_.empty() && !won_) Step();
    limited_away = limited_away_;
    if (won_) return Outcome::kWinnable;
    return cut_off_ ? Outcome::kUnknown : Outcome::kNotWinnable;
  }

  static constexpr std::size_t kMaxMoves = Moves::kCapacity;

  struct Frame {
    Frame(const State& table, uint64_t table_hash, std::size_t mark, int taken)
        : state(table),
          moves(Model::LegalMoves(table)),
          line_mark(mark),
          discrepancies(taken),
          hash(table_hash) {}
    State state;
    Moves moves;
    std::array<uint16_t, kMaxMoves> order{};  // indices into moves, best first
    int count = 0;                     // moves worth trying
    int next = 0;
    std::size_t line_mark = 0;  // the line's length before the move that led here
    int discrepancies = 0;      // moves taken out of order on the way here
    uint64_t hash = 0;
    bool proved = true;  // every child tried so far is lost
  };

  enum class Entered { kWon, kSearched, kLost, kUnproved };

  // Makes the safe moves, then either finds the table won, or new (a frame to search), or
  // lost, or already seen or cut off.
  // `state` is the caller's copy: the safe moves are made on it.
  Entered Enter(State& state, std::size_t line_mark, int discrepancies) {
    won_ = false;
    if (limits_.safe_moves) {
      Move safe;
      while (!Model::Won(state) && Model::SafeMove(state, safe)) {
        if (!Model::Apply(state, safe)) break;
        line_.push_back(safe);
      }
    }
    if (Model::Won(state)) {
      won_ = true;
      return Entered::kWon;
    }
    const uint64_t hash = Model::Hash(state);
    Entered entered = Entered::kSearched;
    if (lost_.Contains(hash) || DominatedByLost(state, hash)) {
      entered = Entered::kLost;
    } else if (!visited_.Insert(hash)) {
      entered = Entered::kUnproved;
    } else if (Hopeless(state)) {
      lost_.Insert(hash);
      entered = Entered::kLost;
    } else if (nodes_ >= pass_budget_ || int(stack_.size()) >= limits_.max_depth ||
               OutOfTime()) {
      cut_off_ = true;
      entered = Entered::kUnproved;
    }
    if (entered != Entered::kSearched) {
      line_.resize(line_mark);
      return entered;
    }
    ++nodes_;
    Frame& frame = stack_.emplace_back(state, hash, line_mark, discrepancies);
    std::array<int, kMaxMoves> priority;
    for (int i = 0; i < frame.moves.size(); ++i) {
      priority[i] = Priority(state, frame.moves[i]);
      if (priority[i] >= 0) frame.order[frame.count++] = uint16_t(i);
    }
    std::stable_sort(frame.order.begin(), frame.order.begin() + frame.count,
                     [&](uint16_t a, uint16_t b) { return priority[a] > priority[b]; });
    return Entered::kSearched;
  }

  // A model whose deals are mostly settled by a short full search (most of them lost: the
  // limited passes would only search them again) names its length; the others start with the
  // limited passes, which find wins sooner.
  static constexpr uint64_t FirstFullPassBudget() {
    if constexpr (requires { Model::kFirstFullPassBudget; }) return Model::kFirstFullPassBudget;
    return 0;
  }

  // A model whose lines come to a dead end soon after they leave the order (so that a limited
  // pass is short, and its wins need a few more departures) names how many passes it takes.
  int DiscrepancyPasses() const {
    if constexpr (requires { Model::kDiscrepancyPasses; })
      if (limits_.discrepancy_passes > 0) return Model::kDiscrepancyPasses;
    return limits_.discrepancy_passes;
  }

  // A model whose deals are nearly all won, and won only a few departures from its order,
  // gives its limited passes a larger share: the full pass after them would not reach a line
  // that they miss.
  static constexpr uint64_t LimitedPassShare() {
    if constexpr (requires { Model::kLimitedPassShare; }) return Model::kLimitedPassShare;
    return 3;
  }

  // A table is lost when one that is won whenever it is was proved lost (a safe move's
  // reduction: the plain search leaves it out too).
  bool DominatedByLost(const State& state, uint64_t hash) const {
    if constexpr (requires { Model::DominatingHash(state, hash); }) {
      if (!limits_.safe_moves) return false;
      const uint64_t better = Model::DominatingHash(state, hash);
      return better != 0 && lost_.Contains(better);
    }
    return false;
  }

  // Once out of time, every pass after this one is cut off at its first table too, and this
  // one unwinds as if its budget were spent.
  bool OutOfTime() {
    if (!timed_out_ && limits_.out_of_time && nodes_ >= next_time_check_) {
      next_time_check_ = nodes_ + kTimeCheckNodes;
      timed_out_ = limits_.out_of_time();
    }
    if (timed_out_) pass_budget_ = nodes_;
    return timed_out_;
  }

  int Priority(const State& state, const Move& move) const {
    if constexpr (kHasSecondOrder)
      if (second_order_) return Model::SecondPriority(state, move);
    return Model::Priority(state, move);
  }

  static bool Hopeless(const State& state) {
    if constexpr (requires { Model::Hopeless(state); }) return Model::Hopeless(state);
    return false;
  }

  void Step() {
    Frame& frame = stack_.back();
    const int discrepancies = frame.discrepancies + (frame.next > 0 ? 1 : 0);
    if (frame.next < frame.count && discrepancies > discrepancy_limit_) {
      limited_away_ = true;
      frame.next = frame.count;
      frame.proved = false;
    }
    const bool out_of_budget = cut_off_ && nodes_ >= pass_budget_;
    if (out_of_budget) frame.proved = false;
    if (frame.next >= frame.count || out_of_budget) {
      const bool proved = frame.proved && frame.next >= frame.count;
      if (proved) lost_.Insert(frame.hash);
      line_.resize(frame.line_mark);
      stack_.pop_back();
      if (!proved && !stack_.empty()) stack_.back().proved = false;
      return;
    }
    const Move move = frame.moves[frame.order[frame.next++]];
    State child = frame.state;
    if (!Model::Apply(child, move)) return;
    const std::size_t mark = line_.size();
    line_.push_back(move);
    const std::size_t at = stack_.size() - 1;
    if (Enter(child, mark, discrepancies) == Entered::kUnproved) stack_[at].proved = false;
  }

  SearchLimits limits_;
  VisitedSet visited_;
  VisitedSet lost_;  // tables proved lost, kept from one pass to the next
  std::vector<Frame> stack_;
  std::vector<Move> line_;
  uint64_t nodes_ = 0;
  uint64_t pass_budget_ = 0;
  int discrepancy_limit_ = kNoLimit;
  bool limited_away_ = false;
  bool cut_off_ = false;
  bool won_ = false;
  bool timed_out_ = false;
  bool second_order_ = false;  // the passes in Model::SecondPriority's order
  uint64_t next_time_check_ = 0;
};

}  // namespace korvane::solver
