// A pile of card codes with a fixed room: no heap, so a whole table copies as one block and a
// solver can keep thousands of them. Cards are stored bottom first; back() is the top card.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <span>

namespace korvane::games::kit {

template <int Capacity>
class FixedPile {
  static_assert(Capacity > 0 && Capacity <= 255);

 public:
  FixedPile() = default;
  FixedPile(std::initializer_list<int> cards) {
    for (int card : cards) push_back(card);
  }

  static constexpr int capacity() { return Capacity; }
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == Capacity; }

  int operator[](int i) const { return cards_[i]; }
  int front() const { return cards_[0]; }
  int back() const { return cards_[count_ - 1]; }
  const int8_t* begin() const { return cards_.data(); }
  const int8_t* end() const { return cards_.data() + count_; }
  std::span<const int8_t> cards() const { return {cards_.data(), std::size_t(count_)}; }

  // The rules never fill a pile past its room; a fault that tries stops the program rather
  // than write past the pile.
  void push_back(int card) {
    if (count_ >= Capacity) std::abort();
    cards_[count_++] = int8_t(card);
  }
  void pop_back() {
    if (count_ == 0) std::abort();
    --count_;
  }
  // Keeps the bottom `count` cards.
  void truncate(int count) {
    if (count < 0 || count > count_) std::abort();
    count_ = uint8_t(count);
  }
  void clear() { count_ = 0; }
  void reverse() { std::reverse(cards_.begin(), cards_.begin() + count_); }

  template <int Other>
  void assign(const FixedPile<Other>& other) {
    clear();
    for (int card : other) push_back(card);
  }

  bool operator==(const FixedPile& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
  }

 private:
  std::array<int8_t, Capacity> cards_{};
  uint8_t count_ = 0;
};

}  // namespace korvane::games::kit
