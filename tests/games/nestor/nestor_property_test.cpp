// Random games on random deals: the rules model as a solver sees it (legal moves, Apply, the
// hash), and the play loop under random keys, both keeping every card once and the score.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "games/nestor/nestor_deal.h"
#include "games/nestor/nestor_fixture.h"
#include "support/listed.h"

namespace korvane::games::nestor {
namespace {

using testing::Listed;

// Deals from an mt19937 instead of the PC's generator.
struct RandomDeals {
  explicit RandomDeals(uint32_t seed) : rng(seed) {
    shuffles.shuffle_deck = [this](cards::Deck& deck) {
      std::vector<int16_t> ordered(52);
      std::iota(ordered.begin(), ordered.end(), int16_t(1));
      const std::vector<int16_t> shuffled = cards::DrawDown(ordered, draw);
      std::copy(shuffled.begin(), shuffled.end(), deck.begin() + 1);
    };
    shuffles.reshuffle_undealt = [this](cards::Deck& deck, int cards_left) {
      ReshuffleUndealt(deck, cards_left, draw);
    };
  }
  Nestor Next() { return Deal(shuffles).table; }

  std::mt19937 rng;
  std::uniform_real_distribution<double> uniform{0.0, 1.0};
  cards::UniformDraw draw = [this] { return uniform(rng); };
  DealShuffles shuffles;
};

// Every move value there is, legal or not, places off the table included.
std::vector<Move> AllMoves() {
  std::vector<Place> places;
  for (int c = 0; c <= kColumns + 1; ++c) places.push_back(Place::Column(c));
  for (int r = 0; r <= kReserves + 1; ++r) places.push_back(Place::Reserve(r));
  std::vector<Move> all;
  for (const Place& a : places)
    for (const Place& b : places) all.push_back(Move{MoveKind::kPair, a, b});
  for (int c = 0; c <= kColumns + 1; ++c) all.push_back(Move::Reverse(c));
  all.push_back(Move{MoveKind::kReverse, Place::Reserve(1), Place{}});
  return all;
}

TEST(NestorModelProperty, LegalMovesAreExactlyWhatApplyAcceptsAndPairsKeepTheCards) {
  RandomDeals deals(9);
  const std::vector<Move> all = AllMoves();
  int pairs_made = 0, reversals = 0, won = 0;
  for (int game = 0; game < 2000; ++game) {
    SCOPED_TRACE(game);
    Nestor table = deals.Next();
    std::vector<int> removed;
    for (int step = 0; step < 60 && !table.Won(); ++step) {
      const Moves legal = LegalMoves(table);
      for (const Move& m : legal) ASSERT_EQ(std::count(legal.begin(), legal.end(), m), 1);
      for (const Move& m : all) {
        Nestor copy = table;
        const bool fitted = Apply(copy, m);
        // A pair named the other way round is the same move.
        const Move listed_as = m.kind == MoveKind::kPair ? Move::Pair(m.first, m.second) : m;
        ASSERT_EQ(fitted, Listed(legal, listed_as));
        if (fitted)
          ASSERT_NE(copy.Hash(), table.Hash());
        else
          ASSERT_TRUE(copy == table);  // a refused move changes nothing
      }
      if (legal.empty()) break;
      // Mostly pairs, so that games get far; now and then a reversal.
      std::vector<Move> pairs;
      for (const Move& m : legal)
        if (m.kind == MoveKind::kPair) pairs.push_back(m);
      const bool reverse = pairs.empty() || std::bernoulli_distribution(0.15)(deals.rng);
      const std::vector<Move> from = reverse ? std::vector<Move>(legal.begin(), legal.end()) : pairs;
      const Move m = from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(deals.rng)];
      const Nestor before = table;
      const int a = CardAt(table, m.first), b = CardAt(table, m.second);
      ASSERT_TRUE(Apply(table, m));
      if (m.kind == MoveKind::kPair) {
        ASSERT_EQ(cards::Rank(a), cards::Rank(b));
        removed.insert(removed.end(), {a, b});
        ++pairs_made;
      } else {
        ++reversals;
      }
      for (int c = 1; c <= kColumns; ++c) {
        ASSERT_LE(table.column(c).size(), before.column(c).size());  // columns never gain
        ASSERT_TRUE(table.reversed[c - 1] || !before.reversed[c - 1]);  // marks are never cleared
      }
      ASSERT_EQ(CardsAtMostOnce(table), "");
      ASSERT_EQ(table.CardsInPlay() + int(removed.size()), 52);
      for (int card : removed)
        for (const Column& column : table.columns)
          ASSERT_EQ(std::count(column.begin(), column.end(), card), 0);
      ASSERT_EQ(table.Score(), int(removed.size()));
      Nestor same = table;
      ASSERT_EQ(same.Hash(), table.Hash());
    }
    won += table.Won();
  }
  EXPECT_GT(pairs_made, 20000);
  EXPECT_GT(reversals, 1000);
  EXPECT_GT(won, 0);
}

// Keys as a player might press them: half at random, half aimed at a pair that the table
// allows (the source found from the lit letter), so that games get far.
struct Player {
  NestorGame& game;
  testing::TestPc& t;
  std::mt19937& rng;
  int keys_left = 0;
  std::string typed{};

  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
  }

  static std::string KeyFor(const Place& place) {
    return std::string(1, char(place.kind == PlaceKind::kColumn ? 'A' + place.index - 1
                                                                : 'X' + place.index - 1));
  }

  bool Selected(Place& place) const {
    for (int c = 1; c <= kColumns; ++c)
      if (t.Attr(kLetterRow, ColumnLetterCol(c)) == 0x0F) return place = Place::Column(c), true;
    for (int r = 1; r <= kReserves; ++r)
      if (t.Attr(kReserveLetterRow, ReserveLetterCol(r)) == 0x0F)
        return place = Place::Reserve(r), true;
    return false;
  }

  std::string RandomKey() {
    static const std::vector<std::string> kOthers = {
        kEsc, "H", "1", "W", std::string("\0A", 2), std::string("\0G", 2),
        std::string("\0\x01", 2), std::string("\0X", 2)};
    const int n = std::uniform_int_distribution<int>(0, 99)(rng);
    if (n < 8) return std::string(1, char(1 + n % kColumns));  // Ctrl+A .. Ctrl+G
    if (n < 14) return kOthers[std::size_t(n - 8) % kOthers.size()];
    if (n < 20) return std::string(1, char('a' + n % 7));  // lower case
    return std::string(1, "ABCDEFGXYZ"[n % 10]);
  }

  std::string AimedKey() {
    const Moves legal = LegalMoves(game.table);
    Place source;
    if (Selected(source)) {
      for (const Move& m : legal)
        if (m.kind == MoveKind::kPair && (m.first == source || m.second == source))
          return KeyFor(m.first == source ? m.second : m.first);
      return kEsc;
    }
    std::vector<std::string> keys;
    for (const Move& m : legal)
      if (m.kind == MoveKind::kPair) keys.push_back(KeyFor(Pick(std::vector<Place>{m.first, m.second})));
    return keys.empty() ? kEsc : Pick(keys);
  }

  void operator()(std::string& key) {
    if (!key.empty()) return;
    if (keys_left-- <= 0)
      key = kEsc;
    else
      key = std::bernoulli_distribution(0.5)(rng) ? RandomKey() : AimedKey();
    typed += key.size() == 1 && key[0] < 32 ? "^" + std::to_string(int(key[0])) : key;
  }
};

// Each column is what the deal put there, its bottom part, or once reversed the bottom part
// of what was left then, upside down.
std::string ColumnsFollowTheDeal(const Nestor& dealt, const Nestor& now) {
  for (int c = 1; c <= kColumns; ++c) {
    const std::vector<int> was = Cards(dealt.column(c)), is = Cards(now.column(c));
    bool fits = std::equal(is.begin(), is.end(), was.begin());
    for (std::size_t k = is.size(); !fits && now.reversed[c - 1] && k <= was.size(); ++k)
      fits = std::equal(is.begin(), is.end(), std::make_reverse_iterator(was.begin() + long(k)));
    if (!fits) return "column " + std::to_string(c);
  }
  return "";
}

using NestorPlayProperty = NestorFixture;

TEST_F(NestorPlayProperty, RandomKeysOnRandomDealsKeepEveryCardOnceAndTheScore) {
  ctx.sound_on = 0;
  t.console.idle_limit = 1 << 30;  // every key comes from the player, none from the script
  std::mt19937 rng(20240612);
  Player player{game, t, rng};
  ctx.game_mouse[kGameNumber] = [&player](std::string& key) { player(key); };
  testing::TestPc render;
  int scored = 0, reversed = 0;
  for (int game_no = 0; game_no < 1500; ++game_no) {
    SCOPED_TRACE(game_no);
    player.keys_left = std::uniform_int_distribution<int>(10, 120)(rng);
    player.typed.clear();
    StartNestor(game);
    const Nestor dealt = game.table;
    RunNestor(game);
    const std::string& keys = player.typed;

    ASSERT_EQ(CardsAtMostOnce(game.table), "") << keys;
    ASSERT_EQ(score, game.table.Score()) << keys;
    ASSERT_EQ(ColumnsFollowTheDeal(dealt, game.table), "") << keys;
    // What left the table left in pairs of one rank.
    std::vector<int> by_rank(14, 0);
    for (const Column& column : dealt.columns)
      for (int card : column) ++by_rank[cards::Rank(card)];
    for (const ReservePlace& place : dealt.reserves)
      for (int card : place) ++by_rank[cards::Rank(card)];
    for (const Column& column : game.table.columns)
      for (int card : column) --by_rank[cards::Rank(card)];
    for (const ReservePlace& place : game.table.reserves)
      for (int card : place) --by_rank[cards::Rank(card)];
    for (int rank = 1; rank <= 13; ++rank) ASSERT_EQ(by_rank[rank] % 2, 0) << keys;
    for (int r = 1; r <= kReserves; ++r) {
      if (!game.table.reserve(r).empty()) {
        ASSERT_TRUE(game.table.reserve(r) == dealt.reserve(r));
      }
    }
    ASSERT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, game.table)), "")
        << keys;
    scored += score > 0;
    reversed += std::count(game.table.reversed.begin(), game.table.reversed.end(), true) > 0;
  }
  EXPECT_GT(scored, 1000);
  EXPECT_GT(reversed, 500);
}

}  // namespace
}  // namespace korvane::games::nestor
