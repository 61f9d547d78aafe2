/*
 * Keeps a set of hashes by linear probing. Insert and Contains walk from the same home slot until
 * they meet the hash or a free slot, so both need a free slot to stop at, and a power-of-two size
 * for the mask.
 */
#include "solver/search/visited_set.h"

namespace korvane::solver {
namespace {

constexpr std::size_t kStartSlots = std::size_t(1) << 12;

std::size_t SlotOf(uint64_t hash, std::size_t mask) {
  // The table hash is FNV-1a: its low bits are mixed well enough after one more multiply.
  return std::size_t((hash * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}

}  // namespace

VisitedSet::VisitedSet() : slots_(kStartSlots, 0) {}

bool VisitedSet::Insert(uint64_t hash) {
  if (hash == 0) hash = 1;
  // At most half the slots fill: with 4096, the 2049th hash gives 4098 and doubles the table. This
  // comes before the mask, which depends on the size.
  if (2 * (size_ + 1) > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = SlotOf(hash, mask);; i = (i + 1) & mask) {
    if (slots_[i] == hash) return false;
    if (slots_[i] == 0) {
      slots_[i] = hash;
      ++size_;
      return true;
    }
  }
}

bool VisitedSet::Contains(uint64_t hash) const {
  if (hash == 0) hash = 1;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = SlotOf(hash, mask);; i = (i + 1) & mask) {
    if (slots_[i] == hash) return true;
    if (slots_[i] == 0) return false;
  }
}

void VisitedSet::Grow() {
  std::vector<uint64_t> old(slots_.size() * 2, 0);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (uint64_t hash : old) {
    if (hash == 0) continue;
    // Stored hashes are distinct, so the first free slot will do.
    std::size_t i = SlotOf(hash, mask);
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = hash;
  }
}

void VisitedSet::Reset() {
  if (slots_.size() > kStartSlots * 16)
    std::vector<uint64_t>(kStartSlots, 0).swap(slots_);
  else
    std::fill(slots_.begin(), slots_.end(), 0);
  size_ = 0;
}

}  // namespace korvane::solver
