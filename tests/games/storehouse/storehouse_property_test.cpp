// The rules model as a solver sees it: random games of random legal and illegal moves keep
// every card once and the rules' shape, the legal moves are exactly what Apply accepts, and
// the hash follows the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "games/storehouse/storehouse_deal.h"
#include "games/storehouse/storehouse_fixture.h"
#include "support/listed.h"

namespace korvane::games::storehouse {
namespace {

using testing::Listed;

// The same table built afresh card by card, so nothing left over in a pile's room shows.
Storehouse Rebuilt(const Storehouse& k) {
  Storehouse out;
  for (int c : k.stock) out.stock.push_back(c);
  for (int c : k.discard) out.discard.push_back(c);
  for (int c : k.storehouse) out.storehouse.push_back(c);
  for (int s = 1; s <= kBases; ++s)
    for (int c : k.base(s)) out.base(s).push_back(c);
  for (int p = 1; p <= kPiles; ++p)
    for (int c : k.pile(p)) out.pile(p).push_back(c);
  out.redeals_left = k.redeals_left;
  return out;
}

// A draw for the redeals from the test's own generator.
struct TestDraw {
  std::mt19937& rng;
  double operator()() const { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }
};

// What the rules keep whatever is played: bases in order from the two, the storehouse only
// ever losing its top cards, the stock and the discard pile holding only cards the stock was
// dealt, no two off its base, piles within their room, redeals counting down.
std::string RulesHold(const Storehouse& k, const Storehouse& dealt) {
  for (int s = 1; s <= kBases; ++s) {
    const Base& base = k.base(s);
    if (base.empty()) return "base " + std::to_string(s) + " lost its two";
    for (int i = 0; i < base.size(); ++i)
      if (base[i] != C(cards::Suit(s - 1), i == 12 ? 1 : i + 2))
        return "base " + std::to_string(s) + " out of order";
  }
  if (k.storehouse.size() > dealt.storehouse.size()) return "the storehouse grew";
  for (int i = 0; i < k.storehouse.size(); ++i)
    if (k.storehouse[i] != dealt.storehouse[i]) return "the storehouse changed under its top";
  const std::set<int> stock_cards(dealt.stock.begin(), dealt.stock.end());
  for (int c : k.stock)
    if (!stock_cards.count(c)) return "a card came into the stock";
  for (int c : k.discard)
    if (!stock_cards.count(c)) return "a card came into the discard pile";
  for (const Pile& p : k.piles)
    for (int c : p)
      if (cards::Rank(c) == 2) return "a two on a pile";
  if (k.redeals_left < 0 || k.redeals_left > dealt.redeals_left) return "redeals out of range";
  return "";
}

TEST(StorehouseMoves, LegalMovesAreExactlyTheMovesApplyAcceptsAndTheHashFollowsTheTable) {
  std::mt19937 rng(7);
  const std::vector<Move> all = AllMoves();
  int applied = 0, refused = 0, redeals = 0;
  for (int game = 0; game < 300; ++game) {
    Storehouse k = Deal(RandomDeck(rng)).table;
    for (int step = 0; step < 200 && !k.Won(); ++step) {
      SCOPED_TRACE("game " + std::to_string(game) + " step " + std::to_string(step));
      const Moves legal = LegalMoves(k);
      for (const Move& m : legal) ASSERT_EQ(std::count(legal.begin(), legal.end(), m), 1);
      for (const Move& m : all) {
        Storehouse copy = k;
        const bool fitted = Apply(copy, m, TestDraw{rng});
        ASSERT_EQ(fitted, Listed(legal, m));
        if (fitted) {
          ++applied;
          ASSERT_NE(copy.Hash(), k.Hash());
        } else {
          ++refused;
          ASSERT_TRUE(copy == k);  // a refused move changes nothing
        }
      }
      if (legal.empty()) break;
      // Base moves first, so that games go deep; otherwise any legal move.
      std::vector<Move> to_bases;
      for (const Move& m : legal)
        if (m.to == To::kBases) to_bases.push_back(m);
      const std::vector<Move> choice = to_bases.empty() || std::bernoulli_distribution(0.3)(rng)
                                           ? std::vector<Move>(legal.begin(), legal.end())
                                           : to_bases;
      const Move m = choice[std::uniform_int_distribution<std::size_t>(0, choice.size() - 1)(rng)];
      if (m == Move::Redeal()) ++redeals;
      const Storehouse before = k;
      ASSERT_TRUE(Apply(k, m, TestDraw{rng}));
      const Storehouse again = Rebuilt(k);
      ASSERT_TRUE(again == k);
      ASSERT_EQ(again.Hash(), k.Hash());
      ASSERT_NE(before.Hash(), k.Hash());
    }
  }
  EXPECT_GT(applied, 10000);
  EXPECT_GT(refused, 100000);
  EXPECT_GT(redeals, 100);
}

TEST(StorehouseProperty, RandomGamesKeepEveryCardOnceTheScoreAndTheRules) {
  std::mt19937 rng(20240611);
  const std::vector<Move> all = AllMoves();
  int won = 0, tall = 0, storehouse_emptied = 0, third_pass = 0;
  for (int game = 0; game < 3000; ++game) {
    const Storehouse dealt = Deal(RandomDeck(rng)).table;
    Storehouse k = dealt;
    int longest = 0;
    for (int step = 0; step < 400 && !k.Won(); ++step) {
      SCOPED_TRACE("game " + std::to_string(game) + " step " + std::to_string(step));
      const Moves legal = LegalMoves(k);
      Move m;
      if (!legal.empty() && std::bernoulli_distribution(0.7)(rng)) {
        std::vector<Move> to_bases;
        for (const Move& l : legal)
          if (l.to == To::kBases) to_bases.push_back(l);
        const bool base_first = !to_bases.empty() && std::bernoulli_distribution(0.8)(rng);
        m = base_first
                ? to_bases[std::uniform_int_distribution<std::size_t>(0, to_bases.size() - 1)(rng)]
                : legal[std::uniform_int_distribution<int>(0, legal.size() - 1)(rng)];
      } else {
        m = all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(rng)];
      }
      const Storehouse before = k;
      const bool fitted = Apply(k, m, TestDraw{rng});
      ASSERT_EQ(fitted, Listed(legal, m));
      if (!fitted) {
        ASSERT_TRUE(k == before);
      }
      ASSERT_EQ(CardsOnceEach(k), "");
      ASSERT_EQ(RulesHold(k, dealt), "");
      int on_bases = 0;
      for (const Base& b : k.bases) on_bases += b.size();
      ASSERT_EQ(k.Score(), on_bases);
      ASSERT_EQ(k.Won(), on_bases == 52);
      for (const Pile& p : k.piles) longest = std::max(longest, p.size());
      if (k.storehouse.empty() && !before.storehouse.empty()) ++storehouse_emptied;
      if (k.redeals_left == 0 && before.redeals_left == 1) ++third_pass;
    }
    if (k.Won()) ++won;
    if (longest > 10) ++tall;
  }
  // The games did play: redeals used up, storehouses emptied, piles past ten cards, some won.
  EXPECT_GT(third_pass, 1000);
  EXPECT_GT(storehouse_emptied, 100);
  EXPECT_GT(tall, 10);
  EXPECT_GT(won, 0);
}

}  // namespace
}  // namespace korvane::games::storehouse
