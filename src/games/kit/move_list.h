// The legal moves of a table, in a list of fixed room: listing them never allocates.
#pragma once
#include <array>
#include <cstdlib>

namespace korvane::games::kit {

template <typename Move, int Capacity>
class MoveList {
 public:
  static constexpr int kCapacity = Capacity;

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Move& operator[](int i) const { return moves_[i]; }
  const Move* begin() const { return moves_.data(); }
  const Move* end() const { return moves_.data() + count_; }
  void push_back(const Move& move) {
    if (count_ >= Capacity) std::abort();  // Capacity is each game's proven maximum
    moves_[count_++] = move;
  }

 private:
  std::array<Move, Capacity> moves_{};
  int count_ = 0;
};

}  // namespace korvane::games::kit
