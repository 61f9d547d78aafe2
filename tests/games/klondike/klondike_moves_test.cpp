// The rules model as a solver sees it (legal moves, Apply, the hash), and the play loop
// against the model: the same moves typed as keys leave the same table and its fresh screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "games/klondike/klondike_deal.h"
#include "games/klondike/klondike_fixture.h"
#include "support/listed.h"

namespace korvane::games::klondike {
namespace {

using testing::Listed;

Klondike RandomDeal(std::mt19937& rng) {
  cards::Deck deck{};
  std::iota(deck.begin() + 1, deck.end(), 1);
  std::shuffle(deck.begin() + 1, deck.end(), rng);
  return Deal(deck).table;
}

// Every move value there is, legal or not.
std::vector<Move> AllMoves() {
  std::vector<Move> all{Move::StockToDiscard()};
  std::vector<Source> sources{Source{From::kDiscard}};
  for (int p = 1; p <= kPiles; ++p) sources.push_back(Source{From::kPile, p});
  for (const Source& s : sources) {
    all.push_back(Move::ToBases(s));
    for (int n = 1; n <= kPiles; ++n) all.push_back(Move::ToPile(s, n));
  }
  all.push_back(Move{From::kStock, 0, To::kBases, 0});
  all.push_back(Move{From::kStock, 0, To::kPile, 1});
  all.push_back(Move{From::kDiscard, 0, To::kDiscard, 0});
  return all;
}

TEST(KlondikeMoves, LegalMovesAreExactlyTheMovesApplyAcceptsAndTheHashFollowsTheTable) {
  std::mt19937 rng(7);
  const std::vector<Move> all = AllMoves();
  int applied = 0, refused = 0;
  for (int game = 0; game < 300; ++game) {
    Klondike k = RandomDeal(rng);
    for (int step = 0; step < 150 && !k.Won(); ++step) {
      const Moves legal = LegalMoves(k);
      for (const Move& m : all) {
        Klondike copy = k;
        const bool fitted = Apply(copy, m);
        ASSERT_EQ(fitted, Listed(legal, m)) << "game " << game << " step " << step;
        if (fitted) {
          ++applied;
          ASSERT_NE(copy.Hash(), k.Hash());
        } else {
          ++refused;
          ASSERT_TRUE(copy == k);  // a refused move changes nothing
        }
      }
      if (legal.empty()) break;
      const Klondike before = k;
      ASSERT_TRUE(Apply(k, legal[std::uniform_int_distribution<int>(0, legal.size() - 1)(rng)]));
      ASSERT_EQ(CardsOnceEach(k), "");
      Klondike same = k;
      ASSERT_EQ(same.Hash(), k.Hash());
      ASSERT_NE(before.Hash(), k.Hash());
    }
  }
  EXPECT_GT(applied, 10000);
  EXPECT_GT(refused, 10000);
}

// The keys that make a move: the source's key, then the destination's.
std::vector<std::string> KeysFor(const Move& m) {
  const std::string source = m.from == From::kStock     ? "Q"
                             : m.from == From::kDiscard ? "X"
                                                        : std::string(1, char('A' + m.from_pile - 1));
  const std::string dest = m.to == To::kDiscard ? "X"
                           : m.to == To::kBases ? "Z"
                                                : std::string(1, char('A' + m.to_pile - 1));
  return {source, dest};
}

using KlondikeAgainstModel = KlondikeFixture;

TEST_F(KlondikeAgainstModel, MovesTypedAsKeysLeaveTheModelsTableAndItsFreshScreen) {
  ctx.sound_on = 0;
  std::mt19937 rng(11);
  const std::vector<Move> all = AllMoves();
  const std::vector<std::string> meaningless = {"H", "1", std::string("\0G", 2),
                                                std::string("\0\x01", 2), std::string("\0A", 2)};
  testing::TestPc render;
  int moves_typed = 0;
  for (int game_no = 0; game_no < 200; ++game_no) {
    SCOPED_TRACE(game_no);
    StartKlondike(game);
    Klondike model = game.table;
    std::vector<std::string> keys;
    for (int step = 0; step < 60 && !model.Won(); ++step) {
      const Moves legal = LegalMoves(model);
      const int roll = std::uniform_int_distribution<int>(0, 9)(rng);
      if (roll == 0) {  // a key without meaning while choosing a source
        keys.push_back(meaningless[step % meaningless.size()]);
        continue;
      }
      Move m = all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(rng)];
      if (roll >= 4 && !legal.empty())
        m = legal[std::uniform_int_distribution<int>(0, legal.size() - 1)(rng)];
      Selection sel;
      if (!Select(model, m.source(), sel)) continue;  // an empty source takes no second key
      const std::vector<std::string> k = KeysFor(m);
      if (m.from == From::kStock && m.to != To::kDiscard) continue;  // any key moves the stock
      if (Apply(model, m)) {
        keys.insert(keys.end(), k.begin(), k.end());
        ++moves_typed;
      } else if (k[1] != k[0]) {  // refused (its own key would cancel), then cancelled with Esc
        keys.insert(keys.end(), {k[0], k[1], meaningless[step % 3], kEsc});
      }
    }
    if (!model.Won()) keys.push_back(kEsc);
    for (const std::string& key : keys) t.console.QueueKey(key);
    RunKlondike(game);
    ASSERT_TRUE(t.console.script_done());
    ASSERT_TRUE(game.table == model);
    ASSERT_EQ(score, model.Score());
    ASSERT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, model)), "");
  }
  EXPECT_GT(moves_typed, 3000);
}

// Extended keys are two characters and name no pile or place: Home ("\0G") is not "G", F7
// ("\0A") not "A", Delete ("\0S"), PgDn ("\0Q"), F6 ("\0@") and Alt+Esc ("\0\x01") nothing.
TEST_F(KlondikeAgainstModel, ExtendedKeysAreNeitherLettersNorSources) {
  int shells = 0;
  ctx.shell_to_dos = [&shells] { ++shells; };
  Show(SampleTable());
  const Klondike before = game.table;
  for (const char* key : {"\0G", "\0A", "\0\x01", "\0Q", "\0X", "\0S", "\0@"})
    t.console.QueueKey(std::string(key, 2));
  t.console.QueueKeys("G");  // pile G chosen ...
  for (const char* key : {"\0B", "\0Z"}) t.console.QueueKey(std::string(key, 2));  // ... no target
  t.console.QueueKey(kEsc);
  t.console.QueueKey(kEsc);
  RunKlondike(game);
  EXPECT_TRUE(game.table == before);
  EXPECT_TRUE(t.console.script_done());
  EXPECT_EQ(shells, 0);
}

}  // namespace
}  // namespace korvane::games::klondike
