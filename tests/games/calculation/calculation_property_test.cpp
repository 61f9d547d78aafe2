#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "games/calculation/calculation_deal.h"
#include "games/calculation/calculation_fixture.h"
#include "input/mouse.h"
#include "screen/direct_write.h"
#include "support/listed.h"

namespace korvane::games::calculation {
namespace {

using testing::Listed;

std::array<int16_t, 53> RandomDeck(std::mt19937& rng) {
  std::array<int16_t, 53> deck{};
  std::iota(deck.begin() + 1, deck.end(), int16_t(1));
  std::shuffle(deck.begin() + 1, deck.end(), rng);
  return deck;
}

// Any move value, sources and targets a little outside their ranges included.
Move RandomMove(std::mt19937& rng) {
  const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
  const int source = std::uniform_int_distribution<int>(-1, 4)(rng);
  const int target = std::uniform_int_distribution<int>(-1, 5)(rng);
  return Move{MoveKind(kind), int8_t(source), int8_t(target)};
}

// The same table built afresh, pile by pile.
Calculation Rebuilt(const Calculation& c) {
  Calculation copy;
  copy.stock.assign(c.stock);
  for (int k = 1; k <= kFoundations; ++k) copy.foundation(k).assign(c.foundation(k));
  for (int p = 1; p <= kPiles; ++p) copy.pile(p).assign(c.pile(p));
  return copy;
}

TEST(CalculationProperty, RandomMovesOnRandomDealsKeepEveryCardOnceAndTheRules) {
  std::mt19937 rng(20240612);
  int high_scores = 0, stocks_used_up = 0;
  for (int game = 0; game < 3000; ++game) {
    SCOPED_TRACE(game);
    Calculation table = Deal(RandomDeck(rng)).table;
    for (int step = 0; step < 400; ++step) {
      const auto moves = LegalMoves(table);
      std::vector<Move> seen;
      for (const Move& m : moves) {
        ASSERT_EQ(std::count(seen.begin(), seen.end(), m), 0) << "listed twice";
        seen.push_back(m);
        Calculation copy = table;
        ASSERT_TRUE(Apply(copy, m));
        ASSERT_FALSE(copy == table);  // every listed move changes the table
        ASSERT_NE(copy.Hash(), table.Hash());
      }
      for (int sample = 0; sample < 4; ++sample) {
        const Move m = RandomMove(rng);
        if (Listed(moves, m)) continue;
        Calculation copy = table;
        const bool applied = Apply(copy, m);
        // Only a reversal of a pile too short to change is taken without being listed.
        ASSERT_EQ(applied, m.kind == MoveKind::kReverse && m.source == kStock &&
                               m.target >= 1 && m.target <= kPiles &&
                               table.pile(m.target).size() < 2);
        ASSERT_TRUE(copy == table);
      }
      if (moves.empty()) break;
      // Mostly a listed move, foundations first now and then; sometimes any move at all.
      Move move = moves[std::uniform_int_distribution<int>(0, moves.size() - 1)(rng)];
      if (moves[0].kind == MoveKind::kToFoundation && std::bernoulli_distribution(0.6)(rng))
        move = moves[0];
      if (std::bernoulli_distribution(0.2)(rng)) move = RandomMove(rng);
      const Calculation before = table;
      const bool applied = Apply(table, move);
      if (Listed(moves, move)) ASSERT_TRUE(applied);
      else ASSERT_TRUE(table == before);

      ASSERT_EQ(CardsOnceEach(table), "");
      ASSERT_EQ(FoundationsFollowTheirRows(table), "");
      int elsewhere = table.stock.size();
      for (const DiscardPile& p : table.piles) elsewhere += p.size();
      ASSERT_EQ(table.Score(), 52 - elsewhere);
      ASSERT_GE(table.Score(), kStartingScore);
      ASSERT_EQ(table.Won(), table.Score() == 52);
      const Calculation rebuilt = Rebuilt(table);
      ASSERT_TRUE(rebuilt == table);
      ASSERT_EQ(rebuilt.Hash(), table.Hash());
    }
    if (table.Score() >= 20) ++high_scores;
    if (table.stock.empty()) ++stocks_used_up;
  }
  // The games did play: many turned the whole stock, and some built well.
  EXPECT_GT(stocks_used_up, 2000);
  EXPECT_GT(high_scores, 100);
}

// One input as the player gives it: a key, or a click (buttons 1 left, 2 right) at a cell.
struct Input {
  std::string key;
  int row = 0, column = 0, buttons = 0;
};

// Turns moves into the keys and clicks that make them, with keys and clicks that must change
// nothing mixed in, and keeps the model in step.
struct Player {
  std::mt19937& rng;
  Calculation model;
  std::vector<Input> inputs{};

  int Uniform(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }

  void Key(const std::string& key) { inputs.push_back(Input{key}); }
  void Click(int row, int column, int buttons = 1) {
    inputs.push_back(Input{"", row, column, buttons});
  }
  void Pile(int p) {  // its letter, or a click anywhere in its columns
    if (Chance(0.7)) return Key(kit::LetterKey('A', p));
    const int first[] = {45, 55, 66}, last[] = {54, 65, 76};
    Click(Uniform(1, 25), Uniform(first[p - 1], last[p - 1]));
  }
  void ReversePile(int p) {  // Ctrl+letter, or a right click on it
    if (Chance(0.7)) return Key(std::string(1, char(p)));
    const int first[] = {45, 55, 66}, last[] = {54, 65, 76};
    Click(Uniform(1, 25), Uniform(first[p - 1], last[p - 1]), 2);
  }
  void Foundation(int k) {
    if (Chance(0.7)) return Key(kit::LetterKey('W', k));
    const int first[] = {2, 11, 22, 33}, last[] = {10, 21, 32, 43};
    Click(Uniform(2, 9), Uniform(first[k - 1], last[k - 1]));
  }
  void Stock() {
    if (Chance(0.7)) return Key("Q");
    Click(Uniform(17, 24), Uniform(2, 11));
  }
  void Source(int source) { source == kStock ? Stock() : Pile(source); }

  // Keys that take nothing while no card is in hand.
  void IdleNoise() {
    while (Chance(0.2)) {
      switch (Uniform(0, 6)) {
        case 0: Key(std::string(1, "D1WXYZ+"[Uniform(0, 6)])); break;
        case 1: Key(Extended("\x01\x02\x03" "ACGQW"[Uniform(0, 7)])); break;
        case 2: Click(Uniform(1, 25), Uniform(77, 79), Uniform(1, 2)); break;  // "D"
        case 3: Click(Uniform(2, 9), 44); break;                               // "["
        case 4: Click(Uniform(10, 15), Uniform(1, 40)); break;                 // nothing
        default:
          for (int p = 1; p <= kPiles; ++p)
            if (model.pile(p).empty()) {
              if (Chance(0.5)) Pile(p);
              else ReversePile(p);  // a reversal of nothing, then its letter: nothing
              break;
            }
      }
    }
  }
  // Keys that leave the card in hand where it is.
  void InHandNoise(int source) {
    while (Chance(0.25)) {
      switch (Uniform(0, 4)) {
        case 0: Key(Chance(0.5) ? "Q" : "D"); break;
        case 1: Key(Extended("\x01\x02\x03" "ACGQW"[Uniform(0, 7)])); break;
        case 2: {
          const int k = Uniform(1, kFoundations);
          if (!FitsOnFoundation(model, k, TopCard(model, source))) Foundation(k);  // refused
          break;
        }
        case 3:
          if (source != kStock) Pile(source % kPiles + 1);  // another pile: nothing
          break;
        default:
          if (source != kStock) {  // another pile reversed; the card stays in hand
            const int p = source % kPiles + 1;
            ReversePile(p);
            model_ok = model_ok && Apply(model, Reverse(p));
          }
      }
    }
  }
  bool model_ok = true;

  void Make(const Move& move) {
    switch (move.kind) {
      case MoveKind::kToFoundation:
        Source(move.source);
        InHandNoise(move.source);
        Foundation(move.target);
        break;
      case MoveKind::kToPile:
        Stock();
        InHandNoise(kStock);
        if (Chance(0.2)) {  // reversed, then laid on
          ReversePile(move.target);
          model_ok = model_ok && Apply(model, Reverse(move.target));
        } else if (move.target == 1 && Chance(0.3)) {
          Key(kEsc);  // a turned card cannot go back: Esc lays it on A
        } else {
          Pile(move.target);
        }
        break;
      case MoveKind::kReverse: {
        const int p = move.target;
        ReversePile(p);
        model_ok = model_ok && Apply(model, move);
        if (!model.pile(p).empty()) {  // it is now in hand: put it back
          InHandNoise(p);
          if (Chance(0.5)) Pile(p);
          else Key(kEsc);
        }
        return;
      }
    }
    model_ok = model_ok && Apply(model, move);
  }

  void PlayGame(int moves) {
    for (int i = 0; i < moves && !model.Won(); ++i) {
      IdleNoise();
      const auto legal = LegalMoves(model);
      // Reversals of short piles too, which Apply takes but the list leaves out.
      if (legal.empty() || Chance(0.05)) {
        Make(Reverse(Uniform(1, kPiles)));
        continue;
      }
      Move move = legal[Uniform(0, legal.size() - 1)];
      if (legal[0].kind == MoveKind::kToFoundation && Chance(0.7)) move = legal[0];
      Make(move);
    }
    if (!model.Won()) Key(kEsc);
  }
};

using CalculationDifferential = CalculationFixture;

TEST_F(CalculationDifferential, ThePlayLoopMakesTheModelsMovesAndDrawsItsTable) {
  ctx.sound_on = 0;
  int present = 0;
  input::MouseInit(ctx, present);
  std::mt19937 rng(20240613);
  testing::TestPc render;
  int scored = 0;
  for (int game_no = 0; game_no < 300; ++game_no) {
    SCOPED_TRACE(game_no);
    StartCalculation(game);
    Player player{rng, game.table};
    player.PlayGame(std::uniform_int_distribution<int>(20, 150)(rng));
    ASSERT_TRUE(player.model_ok);
    for (const Input& in : player.inputs) {
      if (in.buttons)
        t.console.QueueClick(in.row, in.column, in.buttons), t.console.QueueIdle(4);
      else
        t.Key(in.key);
    }
    try {
      RunCalculation(game);
    } catch (const platform::ScriptExhausted&) {
      FAIL() << "the game did not end";
    }

    ASSERT_TRUE(game.table == player.model);
    ASSERT_EQ(score, player.model.Score());
    ASSERT_EQ(ctx.cards_left, player.model.stock.size());
    for (int i = 0; i < ctx.cards_left; ++i) ASSERT_EQ(ctx.deck[i + 1], player.model.stock[i]);
    // A won game ends before the loop comes round to write the used-up stock's "Done".
    if (player.model.Won()) screen::WriteText(ctx, "Done", 18, 4, 0x0E, 0);
    ASSERT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(render, player.model)), "");
    if (score > 8) ++scored;
  }
  EXPECT_GT(scored, 200);
}

}  // namespace
}  // namespace korvane::games::calculation
