#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "games/castle/castle_deal.h"
#include "games/castle/castle_fixture.h"
#include "support/listed.h"

namespace korvane::games::castle {
namespace {

using testing::Listed;

int Pick(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}
bool Chance(std::mt19937& rng, double p) { return std::bernoulli_distribution(p)(rng); }

cards::Deck RandomDeck(std::mt19937& rng) {
  cards::Deck deck{};
  std::iota(deck.begin() + 1, deck.end(), int16_t(1));
  std::shuffle(deck.begin() + 1, deck.end(), rng);
  return deck;
}

// Any move at all, mostly within the table's indices, now and then just outside them.
Move RandomMove(std::mt19937& rng) {
  const int from = Pick(rng, -1, 8), to = Pick(rng, -1, 8);
  switch (Pick(rng, 0, 2)) {
    case 0: return Move::ToBase(from);
    case 1: return Move::ToPile(from, to);
    default: return Move::Reverse(from);
  }
}

// What the rules promise of every table: "" when it holds.
std::string Invariants(const Castle& t) {
  if (std::string once = CardsOnceEach(t); !once.empty()) return once;
  for (int c : t.reserve)
    if (cards::Rank(c) == cards::kAce) return "an ace in the reserve";
  for (const Pile& p : t.piles)
    for (int c : p)
      if (cards::Rank(c) == cards::kAce) return "an ace in a pile";
  for (int d = 1; d <= kBases; ++d)
    for (int i = 0; i < t.base(d).size(); ++i)
      if (t.base(d)[i] != 13 * d - 12 + i) return "base " + std::to_string(d) + " out of order";
  int off_the_bases = t.reserve.size();
  for (const Pile& p : t.piles) off_the_bases += p.size();
  if (t.Score() != 52 - off_the_bases) return "the score is not the cards on the bases";
  if (t.Won() != (t.Score() == 52)) return "won without 52 cards on the bases, or not with";
  return "";
}

// The same table built afresh card by card, so nothing left over in a pile's room shows.
Castle Rebuilt(const Castle& t) {
  Castle out;
  for (int c : t.reserve) out.reserve.push_back(c);
  for (int d = 1; d <= kBases; ++d)
    for (int c : t.base(d)) out.base(d).push_back(c);
  for (int p = 1; p <= kPiles; ++p)
    for (int c : t.pile(p)) out.pile(p).push_back(c);
  out.reversed = t.reversed;
  return out;
}

// How a player chooses among the legal moves: a move to a base with the chance `up` when there
// is one, else a move onto the longest pile (or its reversal, when nothing goes on it) with the
// chance `longest`, else any.
struct Style {
  double up = 0.9, longest = 0.5;
};
Move Choose(const Moves& legal, const Castle& t, std::mt19937& rng, Style style = {}) {
  std::vector<Move> to_base, onto_longest;
  int longest = 1;
  for (int p = 1; p <= kPiles; ++p) longest = std::max(longest, t.pile(p).size());
  for (const Move& m : legal) {
    if (m.kind == MoveKind::kToBase) to_base.push_back(m);
    if (m.kind == MoveKind::kToPile && t.pile(m.to).size() == longest) onto_longest.push_back(m);
  }
  if (!to_base.empty() && Chance(rng, style.up))
    return to_base[Pick(rng, 0, int(to_base.size()) - 1)];
  if (Chance(rng, style.longest)) {
    if (!onto_longest.empty()) return onto_longest[Pick(rng, 0, int(onto_longest.size()) - 1)];
    for (const Move& m : legal)  // a pile that takes nothing more may, reversed
      if (m.kind == MoveKind::kReverse && t.pile(m.from).size() == longest) return m;
  }
  return legal[Pick(rng, 0, legal.size() - 1)];
}

TEST(CastleProperty, RandomMovesOnRandomDealsKeepTheRulesAndLegalMovesAgreesWithApply) {
  std::mt19937 rng(20240612);
  int won = 0, reversed = 0, long_piles = 0;
  for (int game_no = 0; game_no < 3000; ++game_no) {
    SCOPED_TRACE(game_no);
    Castle t = Deal(RandomDeck(rng)).table;
    ASSERT_EQ(Invariants(t), "");
    ASSERT_EQ(t.Score(), 4);
    std::unordered_map<uint64_t, Castle> seen;
    const int steps = Pick(rng, 20, 400);
    for (int step = 0; step < steps && !t.Won(); ++step) {
      const Moves legal = LegalMoves(t);
      for (int i = 0; i < legal.size(); ++i) {
        for (int j = 0; j < i; ++j) ASSERT_FALSE(legal[i] == legal[j]) << "listed twice";
        Castle copy = t;
        ASSERT_TRUE(Apply(copy, legal[i])) << "listed but refused";
        ASSERT_FALSE(copy == t) << "a listed move that changes nothing";
      }
      for (int k = 0; k < 8; ++k) {
        const Move m = RandomMove(rng);
        if (Listed(legal, m)) continue;
        Castle copy = t;
        if (Apply(copy, m)) {  // only a reversal of 0 or 1 card, which changes just its flag
          ASSERT_EQ(m.kind, MoveKind::kReverse);
          ASSERT_LE(t.pile(m.from).size(), 1);
          Castle flagged = t;
          flagged.reversed[m.from - 1] = true;
          ASSERT_TRUE(copy == flagged);
        } else {
          ASSERT_TRUE(copy == t) << "a refused move changed the table";
        }
      }
      const Castle before = t;
      const bool take_legal = !legal.empty() && Chance(rng, 0.8);
      const Move m = take_legal ? Choose(legal, t, rng) : RandomMove(rng);
      const bool applied = Apply(t, m);
      if (take_legal) {
        ASSERT_TRUE(applied);
      }
      ASSERT_EQ(Invariants(t), "");
      for (int p = 1; p <= kPiles; ++p)
        ASSERT_TRUE(t.is_reversed(p) || !before.is_reversed(p)) << "a reversal came back";
      const Castle again = Rebuilt(t);
      ASSERT_TRUE(again == t);
      ASSERT_EQ(again.Hash(), t.Hash());
      const auto [it, fresh] = seen.try_emplace(t.Hash(), t);
      ASSERT_TRUE(fresh || it->second == t) << "two tables with one hash";
      for (const Pile& p : t.piles) long_piles += p.size() > 17;
    }
    won += t.Won();
    reversed += std::count(t.reversed.begin(), t.reversed.end(), true) > 0;
  }
  // The games did play: reversals happened, piles grew past the screen, some games were won.
  EXPECT_GT(reversed, 2000);
  EXPECT_GT(long_piles, 0);
  EXPECT_GT(won, 0);
}

// Turns moves into the keys a player would press, applying to the model what those keys do:
// the source's key, now and then keys without meaning, the destination's key, and a cancel
// after a refused move. A Ctrl+letter stands in for a letter now and then, with the reversal
// it makes. Every move's keys leave the game choosing a source.
struct KeyPlayer {
  Castle& model;
  std::mt19937& rng;
  std::vector<std::string> keys{};

  static std::string Ctrl(int pile) { return std::string(1, char(pile)); }
  static std::string Letter(int pile) { return std::string(1, char('A' + pile - 1)); }

  void Noise(bool choosing_destination) {
    static const std::vector<std::string> kNoise = {
        "H", "1", " ", std::string("\0A", 2), std::string("\0\x01", 2), std::string("\0G", 2)};
    while (Chance(rng, 0.15)) keys.push_back(kNoise[Pick(rng, 0, int(kNoise.size()) - 1)]);
    if (!choosing_destination && Chance(rng, 0.05)) keys.push_back("Z");
  }

  // The pile's letter, or its Ctrl+letter with the reversal the key makes.
  void PileKey(int pile) {
    if (Chance(rng, 0.1)) {
      keys.push_back(Ctrl(pile));
      Apply(model, Move::Reverse(pile));
    } else {
      keys.push_back(Letter(pile));
    }
  }

  void Cancel(int source) {
    const int way = Pick(rng, 0, 2);
    if (way == 0) {
      keys.push_back(kEsc);
    } else if (source == kReserve) {
      keys.push_back("Q");
    } else {
      PileKey(source);
    }
  }

  void Reverse(int pile) {
    keys.push_back(Ctrl(pile));
    Apply(model, Move::Reverse(pile));
    if (!HasCard(model, pile)) return;  // nothing chosen
    Noise(true);
    Cancel(pile);
  }

  void Play(const Move& move) {
    if (move.from < kReserve || move.from > kPiles) return;
    if (move.kind == MoveKind::kReverse) {
      if (move.from >= 1) Reverse(move.from);
      return;
    }
    if (move.kind == MoveKind::kToPile && (move.to < 1 || move.to > kPiles)) return;
    Noise(false);
    const int source = move.from;
    if (source == kReserve)
      keys.push_back("Q");
    else
      PileKey(source);
    if (!HasCard(model, source)) return;  // nothing chosen
    Noise(true);
    if (move.kind == MoveKind::kToBase) {
      keys.push_back("Z");
    } else {
      PileKey(move.to);
      if (move.to == source) return;  // the source's own key cancels
    }
    const Move made = move.kind == MoveKind::kToBase ? Move::ToBase(source)
                                                     : Move::ToPile(source, move.to);
    if (!Apply(model, made)) Cancel(source);
  }
};

// A table no deal gives, for the long piles that the rules reach only rarely: each suit built
// up a little, the other cards spread at random over the reserve and the piles, one pile of 18
// to 30 cards, some reversals used up.
Castle RandomLongPileTable(std::mt19937& rng) {
  Castle t;
  std::vector<int> rest;
  for (int d = 1; d <= kBases; ++d) {
    const int top = Pick(rng, 1, 5);
    for (int r = 1; r <= 13; ++r) {
      if (r <= top)
        t.base(d).push_back(13 * d - 13 + r);
      else
        rest.push_back(13 * d - 13 + r);
    }
  }
  std::shuffle(rest.begin(), rest.end(), rng);
  const int long_one = Pick(rng, 1, kPiles);
  int n = 0;
  for (int i = Pick(rng, 18, 30); i > 0; --i) t.pile(long_one).push_back(rest[n++]);
  for (int i = Pick(rng, 0, kReserveCards); i > 0 && n < int(rest.size()); --i)
    t.reserve.push_back(rest[n++]);
  while (n < int(rest.size())) t.pile(Pick(rng, 1, kPiles)).push_back(rest[n++]);
  for (bool& r : t.reversed) r = Chance(rng, 0.3);
  return t;
}

using CastleDifferential = CastleFixture;

TEST_F(CastleDifferential, ThePlayLoopFedTheKeysOfRandomMovesEndsWithTheModelsTableAndScreen) {
  ctx.sound_on = 0;
  std::mt19937 rng(777);
  testing::TestPc render;
  int moved = 0, reversals = 0;
  for (int game_no = 0; game_no < 800; ++game_no) {
    SCOPED_TRACE(game_no);
    const bool long_piles = game_no % 4 == 3;
    if (long_piles)
      Show(RandomLongPileTable(rng));
    else
      StartCastle(game);
    Castle model = game.table;
    KeyPlayer player{model, rng};
    const Style style = game_no % 2 ? Style{} : Style{0.1, 0.95};  // or builds long piles
    const int moves = Pick(rng, 5, 200);
    for (int i = 0; i < moves && !model.Won(); ++i) {
      const Moves legal = LegalMoves(model);
      const bool take_legal = !legal.empty() && Chance(rng, 0.6);
      player.Play(take_legal ? Choose(legal, model, rng, style) : RandomMove(rng));
    }
    for (const std::string& key : player.keys) t.console.QueueKey(key);
    if (!model.Won()) t.console.QueueKey(kEsc);
    Run("the keys of game " + std::to_string(game_no));
    ASSERT_TRUE(t.console.script_done()) << "the game ended before its keys";
    ASSERT_TRUE(game.table == model);
    ASSERT_EQ(score, model.Score());
    ASSERT_EQ(ctx.cards_left, 0);
    ASSERT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, model)), "");
    if (!long_piles) {
      ASSERT_EQ(Invariants(model), "");
      moved += model.Score() > 4;
      reversals += std::count(model.reversed.begin(), model.reversed.end(), true);
    }
  }
  // The dealt games did play: cards went up and piles were reversed.
  EXPECT_GT(moved, 400);
  EXPECT_GT(reversals, 2400);
}

}  // namespace
}  // namespace korvane::games::castle
