// The play loop against the model: random moves on random deals, typed as their keys with
// refused and meaningless keys mixed in, leave the model's table and its fresh screen.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "games/nestor/nestor_fixture.h"

namespace korvane::games::nestor {
namespace {

std::string KeyOf(const Place& place) {
  return std::string(1, char(place.kind == PlaceKind::kColumn ? 'A' + place.index - 1
                                                              : 'X' + place.index - 1));
}
std::string CtrlKeyOf(int c) { return std::string(1, char(c)); }

std::vector<Place> AllPlaces() {
  std::vector<Place> places;
  for (int c = 1; c <= kColumns; ++c) places.push_back(Place::Column(c));
  for (int r = 1; r <= kReserves; ++r) places.push_back(Place::Reserve(r));
  return places;
}

using NestorAgainstModel = NestorFixture;

TEST_F(NestorAgainstModel, MovesTypedAsKeysLeaveTheModelsTableAndItsFreshScreen) {
  ctx.sound_on = 0;
  std::mt19937 rng(12);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  const std::vector<Place> places = AllPlaces();
  const std::vector<std::string> meaningless = {"H", "1", "W", std::string("\0G", 2),
                                                std::string("\0\x01", 2), std::string("\0A", 2),
                                                std::string("\0Y", 2)};
  testing::TestPc render;
  int pairs_typed = 0, refusals_typed = 0, reversals_typed = 0;
  for (int game_no = 0; game_no < 300; ++game_no) {
    SCOPED_TRACE(game_no);
    StartNestor(game);
    Nestor model = game.table;
    std::vector<std::string> keys;
    for (int step = 0; step < 50 && !model.Won(); ++step) {
      const int roll = std::uniform_int_distribution<int>(0, 9)(rng);
      if (roll == 0) {  // a key without meaning while no card is in hand
        keys.push_back(meaningless[pick(meaningless.size())]);
        continue;
      }
      if (roll == 1) {  // Ctrl+letter: reverses once, then chooses the column if it has cards
        const int c = int(pick(kColumns)) + 1;
        keys.push_back(CtrlKeyOf(c));
        reversals_typed += Apply(model, Move::Reverse(c));
        if (CardAt(model, Place::Column(c)) != 0) keys.push_back(pick(2) ? kEsc : KeyOf(Place::Column(c)));
        continue;
      }
      // A pair: one the table allows, or any two places.
      Place source = places[pick(places.size())], partner = places[pick(places.size())];
      if (roll >= 4) {
        std::vector<Move> pairs;
        for (const Move& m : LegalMoves(model))
          if (m.kind == MoveKind::kPair) pairs.push_back(m);
        if (!pairs.empty()) {
          const Move& m = pairs[pick(pairs.size())];
          source = m.first, partner = m.second;
          if (pick(2)) std::swap(source, partner);
        }
      }
      if (CardAt(model, source) == 0) continue;  // an empty source takes no second key
      if (Apply(model, Move::Pair(source, partner))) {
        keys.insert(keys.end(), {KeyOf(source), KeyOf(partner)});
        ++pairs_typed;
      } else if (source == partner) {  // its own letter cancels
        keys.insert(keys.end(), {KeyOf(source), KeyOf(source)});
      } else {  // refused or nothing, a meaningless key, then cancelled
        keys.insert(keys.end(), {KeyOf(source), KeyOf(partner), meaningless[pick(meaningless.size())], kEsc});
        ++refusals_typed;
      }
    }
    if (!model.Won()) keys.push_back(kEsc);
    for (const std::string& key : keys) t.console.QueueKey(key);
    RunNestor(game);
    ASSERT_TRUE(t.console.script_done());
    ASSERT_TRUE(game.table == model);
    ASSERT_EQ(score, model.Score());
    ASSERT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, model)), "");
  }
  EXPECT_GT(pairs_typed, 3000);
  EXPECT_GT(refusals_typed, 1000);
  EXPECT_GT(reversals_typed, 500);
}

}  // namespace
}  // namespace korvane::games::nestor
