#include "games/calculation/calculation_assist.h"

#include <cstdint>
#include <unordered_set>

#include "games/calculation/calculation_keys.h"

namespace korvane::games::calculation {
namespace {

// Once only the piles' tops move, the pile and foundation sizes tell a table from every other
// reached from the same start: 6 bits a pile, 4 a foundation.
uint64_t SizesKey(const Calculation& table) {
  uint64_t key = 0;
  for (const DiscardPile& pile : table.piles) key = key << 6 | uint64_t(pile.size());
  for (const Foundation& foundation : table.foundations) key = key << 4 | uint64_t(foundation.size());
  return key;
}

// Depth first, each table tried once: a card may fit two foundations, and the wrong one can
// bury the card another needs.
bool FinishFrom(const Calculation& table, std::string& keys, std::unordered_set<uint64_t>& tried) {
  if (table.Won()) return true;
  if (!tried.insert(SizesKey(table)).second) return false;
  for (int p = 1; p <= kPiles; ++p) {
    if (!HasCard(table, p)) continue;
    for (int k = 1; k <= kFoundations; ++k) {
      Calculation next = table;
      if (!Apply(next, ToFoundation(p, k))) continue;
      const std::size_t length = keys.size();
      keys += SourceKey(p) + FoundationKey(k);
      if (FinishFrom(next, keys, tried)) return true;
      keys.resize(length);
    }
  }
  return false;
}

}  // namespace

std::string FinishingKeys(const Calculation& table) {
  if (!table.stock.empty()) return "";
  std::string keys;
  std::unordered_set<uint64_t> tried;
  return FinishFrom(table, keys, tried) ? keys : "";
}

void LightPlaceOfStep(CalculationGame& game, const std::string& step) {
  const bool ctrl = step.size() == 2 && step[0] == '^';
  LightPlaceOfKey(game.ctx, ctrl ? step.substr(1) : step);
}

}  // namespace korvane::games::calculation
