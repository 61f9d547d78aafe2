// The play loop against the rules model: random moves on random deals, typed as their keys
// with refused and meaningless keys among them, leave the model's table and its fresh screen.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "games/storehouse/storehouse_fixture.h"
#include "pc/clock.h"

namespace korvane::games::storehouse {
namespace {

std::string SourceKey(Source s) {
  switch (s.place) {
    case Place::kStorehouse: return "S";
    case Place::kPile: return std::string(1, char('A' + s.pile - 1));
    case Place::kStock: return "Q";
    case Place::kDiscard: return "X";
  }
  return "";
}

// Whether a second key cancels the choice of `s` (the keys this test types).
bool Cancels(Source s, const std::string& key) {
  return (s.place == Place::kDiscard && key == "X") ||
         (s.place == Place::kPile && key == SourceKey(s));
}

// Every move value with a source and a destination the keys can name, in the order of
// AllMoves: no pile number out of range, and one redeal (of the stock, as "Q" asks for it).
std::vector<Move> NameableMoves() {
  const auto in_range = [](int pile) { return pile >= 1 && pile <= kPiles; };
  std::vector<Move> nameable;
  for (const Move& m : AllMoves())
    if ((m.from != Place::kPile || in_range(m.from_pile)) &&
        (m.to != To::kPile || in_range(m.to_pile)) && m.to != To::kRedeal)
      nameable.push_back(m);
  nameable.push_back(Move::Redeal());
  return nameable;
}

template <class T>
const T& Pick(std::mt19937& rng, const std::vector<T>& v) {
  return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
}

using StorehouseAgainstModel = StorehouseFixture;

TEST_F(StorehouseAgainstModel, MovesTypedAsKeysLeaveTheModelsTableAndItsFreshScreen) {
  ctx.sound_on = 0;
  std::mt19937 rng(11);
  const std::vector<Move> all = NameableMoves();
  // Keys that name nothing while a source is chosen ("@" is the storehouse's own key once it
  // is the source), and while a destination is.
  const std::vector<std::string> no_source = {"H", "1", "E", "F", "@", std::string("\0G", 2),
                                              std::string("\0S", 2), std::string("\0@", 2),
                                              std::string("\0\x01", 2), "\x01"};
  const std::vector<std::string> no_destination = {"H", "1", std::string("\0A", 2),
                                                   std::string("\0Q", 2), std::string("\0X", 2),
                                                   std::string("\0\x01", 2), "\x04"};
  testing::TestPc render;
  int moves_typed = 0, redeals = 0, refused = 0;
  for (int game_no = 0; game_no < 250; ++game_no) {
    SCOPED_TRACE(game_no);
    StartStorehouse(game);
    Storehouse model = game.table;
    // Nothing draws from the generator during play but the redeals, each after a reseed from
    // the clock: a copy of it replays them for the model.
    platform::Generator replay = t.pc->rng;
    auto redeal_draw = [&] {
      replay.Randomize(t.clock.SecondsSinceMidnight());
      return cards::UniformDraw([&] { return replay.Rnd(); });
    };
    std::vector<std::string> keys;
    for (int step = 0; step < 250 && !model.Won(); ++step) {
      const Moves legal = LegalMoves(model);
      const int roll = std::uniform_int_distribution<int>(0, 9)(rng);
      if (roll == 0) {
        keys.push_back(Pick(rng, no_source));
        continue;
      }
      Move m = Pick(rng, all);
      if (roll >= 4 && !legal.empty())
        m = legal[std::uniform_int_distribution<int>(0, legal.size() - 1)(rng)];
      const Source s = m.source();
      if (s.place == Place::kStock && model.stock.empty()) {
        // "Q" on a used-up stock redeals, or ends the game when no redeal is left.
        if (!CanRedeal(model)) continue;
        keys.push_back("Q");
        ASSERT_TRUE(Apply(model, Move::Redeal(), redeal_draw()));
        ++redeals;
        continue;
      }
      if (m.to == To::kRedeal) continue;  // no key asks for it while the stock has cards
      if (TopCard(model, s) == 0) {  // an empty source is refused; no second key
        keys.push_back(SourceKey(s));
        continue;
      }
      std::string dest = m.to == To::kBases ? "Z"
                         : m.to == To::kPile ? std::string(1, char('A' + m.to_pile - 1))
                                             : Pick(rng, std::vector<std::string>{"X", "Q"});
      if (m == Move::StockToDiscard())
        dest = Pick(rng, std::vector<std::string>{"X", "Q", kEsc, "E"});
      keys.push_back(SourceKey(s));
      if (Cancels(s, dest)) {
        keys.push_back(dest);
        ASSERT_FALSE(Apply(model, m, nullptr));
        continue;
      }
      if (Apply(model, m, nullptr)) {
        keys.push_back(dest);
        ++moves_typed;
        continue;
      }
      // Refused: the choice stays through a key without meaning; then it is cancelled, or,
      // for the stock's card, which cannot go back, laid on the discard pile.
      ++refused;
      keys.insert(keys.end(), {dest, Pick(rng, no_destination)});
      if (s.place == Place::kStock) {
        keys.push_back("X");
        ASSERT_TRUE(Apply(model, Move::StockToDiscard(), nullptr));
      } else {
        keys.push_back(Pick(rng, std::vector<std::string>{kEsc, SourceKey(s)}));  // both cancel
      }
    }
    if (!model.Won()) keys.push_back(kEsc);
    for (const std::string& key : keys) t.console.QueueKey(key);
    RunStorehouse(game);
    ASSERT_TRUE(t.console.script_done());
    ASSERT_TRUE(game.table == model);
    ASSERT_EQ(score, model.Score());
    ASSERT_EQ(ctx.cards_left, model.stock.size());
    for (int i = 0; i < model.stock.size(); ++i) ASSERT_EQ(ctx.deck[i + 1], model.stock[i]);
    ASSERT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, model)), "");
  }
  EXPECT_GT(moves_typed, 10000);
  EXPECT_GT(refused, 3000);
  EXPECT_GT(redeals, 200);
}

}  // namespace
}  // namespace korvane::games::storehouse
