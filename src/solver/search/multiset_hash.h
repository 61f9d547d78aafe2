// Pieces of a hash for tables whose piles follow the same rules wherever they lie: each pile
// hashed on its own and strongly mixed, so that the sum over the piles is the same for any
// order of them and tells apart any two different multisets of piles, but by rare chance.
#pragma once
#include <cstdint>

namespace korvane::solver {

// A 64-bit finalizer: each input bit changes each output bit with even odds.
inline uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

// A pile's cards and length after `seed` (which tells kinds of pile apart), mixed.
template <typename Pile>
uint64_t PileHash(const Pile& pile, uint64_t seed) {
  uint64_t h = seed;
  for (int8_t card : pile.cards()) h = (h ^ uint8_t(card)) * 0x100000001B3ull;
  return Mix(h + uint64_t(pile.size()));
}

}  // namespace korvane::solver
