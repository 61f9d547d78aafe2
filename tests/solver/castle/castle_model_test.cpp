// Castle as the search plays it: the hash that merges tables with their piles traded, the moves
// with each reversal folded into a play from or onto its pile, their keys, the safe moves, and
// the limited passes that find the wins the order misleads the full search away from.
#include "solver/castle/castle_model.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cards/card.h"
#include "solver/search/search.h"
#include "solver/seeded_deal.h"
#include "support/listed.h"

namespace korvane::solver {
namespace {

using games::castle::Castle;
using games::castle::MoveKind;
using Play = games::castle::Move;
using testing::Listed;

Castle Traded(Castle table, int a, int b) {
  std::swap(table.piles[a - 1], table.piles[b - 1]);
  std::swap(table.reversed[a - 1], table.reversed[b - 1]);
  return table;
}

TEST(CastleSearchHash, PilesTradedWithTheirReversalsHashAlike) {
  Castle table = SeededCastle(7);
  table.reversed[2] = true;
  EXPECT_EQ(CastleModel::Hash(Traded(table, 1, 3)), CastleModel::Hash(table));
  EXPECT_EQ(CastleModel::Hash(Traded(Traded(table, 2, 7), 4, 5)), CastleModel::Hash(table));
}

TEST(CastleSearchHash, TellsApartWhatTheRulesTellApart) {
  Castle table = SeededCastle(7);
  table.reversed[2] = true;
  Castle reversal_moved = table;  // pile A's reversal used up instead of pile C's
  std::swap(reversal_moved.reversed[0], reversal_moved.reversed[2]);
  Castle reversed = table;
  reversed.reversed[3] = true;
  Castle played = table;
  ASSERT_TRUE(games::castle::Apply(played, Play::Reverse(2)));
  Castle card_moved = table;
  card_moved.pile(1).push_back(card_moved.reserve.back());
  card_moved.reserve.pop_back();
  const uint64_t hash = CastleModel::Hash(table);
  EXPECT_NE(CastleModel::Hash(reversal_moved), hash);
  EXPECT_NE(CastleModel::Hash(reversed), hash);
  EXPECT_NE(CastleModel::Hash(played), hash);
  EXPECT_NE(CastleModel::Hash(card_moved), hash);
}

bool Touches(const Play& play, int pile) {
  return play.from == pile || (play.kind == MoveKind::kToPile && play.to == pile);
}

// Tables along random games from seeded deals, reversals and all.
std::vector<Castle> PlayedTables() {
  std::vector<Castle> tables;
  std::mt19937 random(3);
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Castle table = SeededCastle(seed);
    for (int step = 0; step < 60; ++step) {
      tables.push_back(table);
      const auto legal = games::castle::LegalMoves(table);
      if (legal.empty()) break;
      games::castle::Apply(table, legal[int(random() % unsigned(legal.size()))]);
    }
  }
  return tables;
}

// The rules' moves but the reversals, as they are; and for each reversal the rules allow, each
// play from or onto the reversed pile the rules then allow, and nothing else.
TEST(CastleSearchMoves, TheRulesMovesWithEachReversalFoldedIntoAPlayOnItsPile) {
  int folded = 0;
  for (const Castle& table : PlayedTables()) {
    const CastleModel::Moves moves = CastleModel::LegalMoves(table);
    std::vector<CastleModel::Move> expected;
    for (const Play& play : games::castle::LegalMoves(table)) {
      if (play.kind != MoveKind::kReverse) {
        expected.push_back({0, play});
        continue;
      }
      Castle reversed = table;
      ASSERT_TRUE(games::castle::Apply(reversed, play));
      for (const Play& then : games::castle::LegalMoves(reversed))
        if (then.kind != MoveKind::kReverse && Touches(then, play.from))
          expected.push_back({int8_t(play.from), then});
    }
    for (const auto& move : moves) folded += move.reverse != 0;
    EXPECT_EQ(moves.size(), int(expected.size()));
    for (const auto& move : expected) {
      ASSERT_TRUE(Listed(moves, move));
      Castle by_rules = table;
      if (move.reverse) games::castle::Apply(by_rules, Play::Reverse(move.reverse));
      ASSERT_TRUE(games::castle::Apply(by_rules, move.play));
      Castle by_model = table;
      ASSERT_TRUE(CastleModel::Apply(by_model, move));
      EXPECT_EQ(by_model, by_rules);
    }
  }
  EXPECT_GT(folded, 100);  // the tables hold reversals still to make
}

TEST(CastleSearchMoves, AFoldedMoveThatDoesNotFitLeavesTheTableAndTheReversal) {
  for (const Castle& table : PlayedTables()) {
    for (int p = 1; p <= games::castle::kPiles; ++p) {
      if (table.is_reversed(p) || table.pile(p).size() < 2) continue;
      for (int to = 1; to <= games::castle::kPiles; ++to) {
        const CastleModel::Move move{int8_t(p), to == p ? Play::ToBase(p) : Play::ToPile(p, to)};
        if (Listed(CastleModel::LegalMoves(table), move)) continue;
        Castle after = table;
        EXPECT_FALSE(CastleModel::Apply(after, move));
        EXPECT_EQ(after, table);
      }
    }
  }
}

TEST(CastleSearchMoves, KeysAsTyped) {
  const std::vector<std::pair<CastleModel::Move, std::string>> cases = {
      {{0, Play::ToBase(games::castle::kReserve)}, "QZ"},
      {{0, Play::ToPile(games::castle::kReserve, 1)}, "QA"},
      {{0, Play::ToPile(2, 5)}, "BE"},
      {{0, Play::ToBase(7)}, "GZ"},
      // Ctrl+letter reverses and then counts as the letter: as the source, or as the
      // destination once the source is chosen.
      {{3, Play::ToPile(3, 1)}, "^CA"},
      {{4, Play::ToBase(4)}, "^DZ"},
      {{3, Play::ToPile(games::castle::kReserve, 3)}, "Q^C"},
      {{6, Play::ToPile(2, 6)}, "B^F"},
  };
  for (const auto& [move, keys] : cases) EXPECT_EQ(CastleModel::Keys(move), keys) << keys;
}

int C(cards::Suit suit, int rank) { return cards::CardCode(suit, rank); }

// Each base up to the given rank.
Castle Bases(int clubs, int diamonds, int hearts, int spades) {
  Castle table;
  const std::pair<cards::Suit, int> tops[] = {
      {cards::kClubs, clubs},
      {cards::kDiamonds, diamonds},
      {cards::kHearts, hearts},
      {cards::kSpades, spades}};
  for (const auto& [suit, to] : tops)
    for (int r = 1; r <= to; ++r) table.base(suit + 1).push_back(C(suit, r));
  return table;
}

// A card goes home without a branch once every card two ranks below it is home; one short of
// that, it is a choice.
TEST(CastleSafeMoves, ACardOnceEveryCardTwoRanksBelowIsHome) {
  struct Case {
    const char* name;
    Castle table;
    bool safe;
  };
  Castle five = Bases(3, 3, 3, 4);  // the fours of clubs, diamonds and hearts are out
  five.pile(2) = {C(cards::kClubs, 4), C(cards::kSpades, 5)};
  Castle club_short = Bases(2, 3, 3, 4);  // the three of clubs is out too
  club_short.pile(2) = {C(cards::kClubs, 3), C(cards::kSpades, 5)};
  Castle three = Bases(2, 1, 1, 1);
  three.reserve = {C(cards::kClubs, 3)};
  Castle not_home_yet = Bases(3, 3, 3, 3);  // the five of spades waits for its four
  not_home_yet.pile(1) = {C(cards::kSpades, 4), C(cards::kSpades, 5)};
  const std::vector<Case> cases = {
      {"five over threes", five, true},
      {"a three out", club_short, false},
      {"three", three, true},
      {"not next", not_home_yet, false},
  };
  for (const Case& c : cases) {
    CastleModel::Move move;
    const bool safe = CastleModel::SafeMove(c.table, move);
    EXPECT_EQ(safe, c.safe) << c.name;
    if (safe) {
      EXPECT_EQ(move.play.kind, MoveKind::kToBase) << c.name;
      Castle after = c.table;
      EXPECT_TRUE(CastleModel::Apply(after, move)) << c.name;
    }
  }
}

// Deals whose first moves in the order are wrong: a single full search spends its budget under
// the misstep, while the passes that leave the order a few times win them within it.
TEST(CastleSearchPasses, WinTheDealsTheOrderMisleads) {
  constexpr uint64_t kBudget = 40000;
  SearchLimits single{kBudget};
  single.discrepancy_passes = 0;
  Search<CastleModel> with_passes(SearchLimits{kBudget}), full_only(single);
  for (const uint64_t seed : {819u, 1931u}) {
    const Castle deal = SeededCastle(seed);
    EXPECT_EQ(full_only.Run(deal).outcome, Outcome::kUnknown) << seed;
    const SearchResult<CastleModel::Move> result = with_passes.Run(deal);
    ASSERT_EQ(result.outcome, Outcome::kWinnable) << seed;
    EXPECT_LE(result.nodes, kBudget) << seed;
    Castle table = deal;
    for (const CastleModel::Move& move : result.line) ASSERT_TRUE(CastleModel::Apply(table, move));
    EXPECT_TRUE(table.Won()) << seed;
  }
}

}  // namespace
}  // namespace korvane::solver
