// A solver model with its Hopeless test taken away, so a search on it cuts off nothing on its
// own: the check that the test changes no answer compares against it.
#pragma once
#include <cstdint>

namespace korvane::testing {

template <typename Model>
struct WithoutHopeless {
  using State = typename Model::State;
  using Move = typename Model::Move;
  static auto LegalMoves(const State& s) { return Model::LegalMoves(s); }
  static bool Apply(State& s, const Move& m) { return Model::Apply(s, m); }
  static bool Won(const State& s) { return Model::Won(s); }
  static uint64_t Hash(const State& s) { return Model::Hash(s); }
  static int Priority(const State& s, const Move& m) { return Model::Priority(s, m); }
  static bool SafeMove(const State& s, Move& m) { return Model::SafeMove(s, m); }
};

}  // namespace korvane::testing
