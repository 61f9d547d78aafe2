// A 64-bit hash of a table (FNV-1a over its piles), so a search can tell tables it has seen.
#pragma once
#include <cstdint>
#include <span>

namespace korvane::games::kit {

class TableHash {
 public:
  void Add(int value) {
    hash_ ^= uint8_t(value);
    hash_ *= kPrime;
  }
  // A pile's cards and then its length, so neighbouring piles cannot trade cards unseen.
  void AddPile(std::span<const int8_t> cards) {
    for (int8_t card : cards) Add(card);
    Add(0x80 | int(cards.size()));
  }
  uint64_t value() const { return hash_; }

 private:
  static constexpr uint64_t kPrime = 0x100000001B3ull;
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace korvane::games::kit
