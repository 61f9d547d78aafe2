// What Storehouse's two searches, the real game's (storehouse_model.h) and the one with the
// stock open (storehouse_open_stock.h), both know of a table: the four piles' part of the hash,
// as a multiset; a move onto a pile that is never worth a branch of its own; the first card of
// the storehouse or a pile that fits its base (a safe move); and the sweep that finds a card
// that can never reach its base. Each proof is beside its code.
#pragma once
#include <cstdint>

#include "games/storehouse/storehouse_rules.h"

namespace korvane::solver {

uint64_t PilesHash(const games::storehouse::Storehouse& table);
bool NeedlessPileMove(const games::storehouse::Storehouse& table,
                      const games::storehouse::Move& move);
bool TableauCardHome(const games::storehouse::Storehouse& table, games::storehouse::Move& move);
// Some card can provably never reach its base, whatever the order of the stock (and, with no
// redeal left, with the discard pile given from its top only).
bool SomeCardNeverHome(const games::storehouse::Storehouse& table);

}  // namespace korvane::solver
