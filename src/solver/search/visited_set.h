// The hashes of the tables a search has expanded: open addressing over 64-bit keys, grown by
// doubling. It starts small and a reset shrinks it back, so thousands of short searches in a
// row cost no large clears.
#pragma once
#include <cstdint>
#include <vector>

namespace korvane::solver {

class VisitedSet {
 public:
  VisitedSet();
  // True when the hash was not in the set (it is now).
  bool Insert(uint64_t hash);
  bool Contains(uint64_t hash) const;
  std::size_t size() const { return size_; }
  std::size_t bytes() const { return slots_.size() * sizeof(uint64_t); }
  void Reset();

 private:
  void Grow();
  std::vector<uint64_t> slots_;  // 0 marks a free slot; a hash of 0 is stored as 1
  std::size_t size_ = 0;
};

}  // namespace korvane::solver
