#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cards/deck.h"
#include "games/calculation/calculation_deal.h"
#include "games/calculation/calculation_fixture.h"
#include "support/play_cases.h"

namespace korvane::games::calculation {
namespace {

using CalculationDeal = CalculationFixture;

TEST_F(CalculationDeal, TakesTheStartingCardsOutOfTheShuffledDeckAndShowsTheirNextRanks) {
  // The same shuffle on a fresh PC of the same seed: the deck the game deals from.
  testing::TestPc twin;
  cards::ShuffleDeck(*twin.ctx);
  const auto expected = Deal(twin.ctx->deck);

  std::vector<int> drawn_at_tone;  // foundations whose card showed as each tone began
  sink->on_tone = [&](const platform::RecordingSink::Note&) {
    int drawn = 0;
    for (int k = 1; k <= 4; ++k)
      drawn += t.console.last_frame().cells[80 + FoundationCol(k) - 1].ch != ' ';
    drawn_at_tone.push_back(drawn);
  };
  StartCalculation(game);
  EXPECT_EQ(drawn_at_tone, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{M, M, M, M}));

  EXPECT_TRUE(game.table == expected.table);
  for (int k = 1; k <= 4; ++k) {
    ASSERT_EQ(game.table.foundation(k).size(), 1);
    EXPECT_EQ(cards::Rank(game.table.foundation(k).back()), k);
    const std::string rank = cards::RankText(game.table.foundation(k).back());
    EXPECT_EQ(t.Text(2, FoundationCol(k), FoundationCol(k)), rank);
  }
  EXPECT_EQ(score, 4);
  EXPECT_EQ(ctx.cards_left, 48);
  EXPECT_EQ(ctx.deck, expected.deck);
  EXPECT_EQ(CardsOnceEach(game.table), "");
  const char* const next[] = {" 2", " 4", " 6", " 8"};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(t.Text(9, 11 * k - 10, 11 * k - 5), "Next -");
    EXPECT_EQ(t.Text(9, 11 * k - 3, 11 * k - 2), next[k - 1]);
    EXPECT_EQ(t.Attr(9, 11 * k - 3), 0x0C);
    EXPECT_EQ(t.Attr(9, 11 * k - 10), 0x09);
  }
  t.console.QueueKey(kEsc);
  RunCalculation(game);  // the count is written as the loop begins
  EXPECT_EQ(t.Text(22, 8, 9), "48");
  EXPECT_EQ(t.Attr(22, 8), 0x4A);
  EXPECT_EQ(t.Attr(22, 9), 0x4A);
  EXPECT_EQ(t.Char(22, 10), 0xD9);  // the card back's corner
  EXPECT_EQ(t.Attr(16, 1), 0x40);
  EXPECT_EQ(score, 4);
  EXPECT_EQ(testing::CompareGolden(t.pc->video, "calculation_deal"), "");
}

TEST_F(CalculationDeal, MonochromeDealLabelsAndCount) {
  UseMono();
  StartCalculation(game);
  t.console.QueueKey(kEsc);
  RunCalculation(game);
  EXPECT_EQ(t.Attr(22, 8), 0x0F);
  EXPECT_EQ(t.Attr(1, 5), 0x01);
  EXPECT_EQ(t.Attr(24, 3), 0x01);
  EXPECT_EQ(t.Attr(16, 1), 0x07);  // the card back in monochrome
  EXPECT_EQ(testing::CompareGolden(t.pc->video, "calculation_deal_mono"), "");
}

TEST_F(CalculationDeal, WithSoundOffNothingSounds) {
  ctx.sound_on = 0;
  StartCalculation(game);
  Play({"Q", "A", "A", kEsc, kCtrlA, kEsc, kEsc});
  EXPECT_TRUE(sink->notes().empty());
}

using PlayCase = testing::PlayCase<Calculation>;

void StockTo(Calculation& c, int pile) { Apply(c, ToPile(pile)); }

std::vector<PlayCase> PlayCases() {
  const auto queen_onto_z = [](Calculation& c) { Apply(c, ToFoundation(kStock, 4)); };
  const auto eight_onto_x = [](Calculation& c) { Apply(c, ToFoundation(2, 2)); };
  return {
      // No card in hand.
      {"Esc alone ends the game", nullptr, {}, {}, nullptr},
      {"keys that take nothing only sound", nullptr,
       {"D", "W", "1", "C", Extended('A'), Extended('G'), Extended('\x01')}, {K, K, K, K, K, K, K},
       nullptr},
      {"Ctrl+C on the empty pile C does nothing", nullptr, {kCtrlC}, {K}, nullptr},
      {"Ctrl+A on an empty pile A does nothing",
       [](Calculation& c) {
         c.pile(1).clear();
         FillStock(c, {C(kHearts, 11), C(kSpades, 12)});
       },
       {kCtrlA}, {K}, nullptr},
      {"Ctrl+A reverses A and takes its new top card, the king, which W refuses", nullptr,
       {kCtrlA, "W", kEsc}, {K, M, R, M, K}, [](Calculation& c) { Apply(c, Reverse(1)); }},
      {"Ctrl+A on a pile of one card takes that card",
       [](Calculation& c) {
         SetCards(c.pile(1), {C(kHearts, 6)});
         FillStock(c, {C(kHearts, 11), C(kSpades, 12)});
       },
       {kCtrlA, "W"}, {K, M}, [](Calculation& c) { Apply(c, ToFoundation(1, 1)); }},
      {"reversing is free and repeatable: Ctrl+B twice, the second cancelling", nullptr,
       {kCtrlB, kCtrlB}, {K, M, K}, nullptr},
      // A card from the stock.
      {"the stock's queen onto Z", nullptr, {"Q", "Z"}, {K, M}, queen_onto_z},
      {"W refuses the queen, which stays in hand and goes onto B", nullptr, {"Q", "W", "B"},
       {K, M, R, M}, [](Calculation& c) { StockTo(c, 2); }},
      {"Esc lays the stock's card on A", nullptr, {"Q", kEsc}, {K, M},
       [](Calculation& c) { StockTo(c, 1); }},
      {"Q does nothing while the stock's card is in hand", nullptr, {"Q", "Q", "C"}, {K, M, M},
       [](Calculation& c) { StockTo(c, 3); }},
      {"keys without meaning keep the stock's card", nullptr,
       {"Q", "D", Extended('A'), Extended('\x01'), "C"}, {K, M, M, M, M},
       [](Calculation& c) { StockTo(c, 3); }},
      {"Ctrl+B reverses B, then lays the stock's card on it", nullptr, {"Q", kCtrlB}, {K, M},
       [](Calculation& c) {
         Apply(c, Reverse(2));
         StockTo(c, 2);
       }},
      {"Ctrl+C lays the stock's card on the empty pile C", nullptr, {"Q", kCtrlC}, {K, M},
       [](Calculation& c) { StockTo(c, 3); }},
      // A card from a discard pile.
      {"pile B's eight onto X", nullptr, {"B", "X"}, {K, M}, eight_onto_x},
      {"pile A's six onto Y, which needs one as W does", nullptr, {"A", "Y"}, {K, M},
       [](Calculation& c) { Apply(c, ToFoundation(1, 3)); }},
      {"B again cancels", nullptr, {"B", "B"}, {K, M, K}, nullptr},
      {"Esc cancels", nullptr, {"B", kEsc}, {K, M, K}, nullptr},
      {"the other piles' letters and Q do nothing", nullptr, {"B", "A", "C", "Q", "X"},
       {K, M, M, M, M}, eight_onto_x},
      {"Z refuses the eight, Esc then cancels", nullptr, {"B", "Z", kEsc}, {K, M, R, M, K},
       nullptr},
      {"Ctrl+A reverses A and leaves B's eight in hand", nullptr, {"B", kCtrlA, "X"}, {K, M, M},
       [](Calculation& c) {
         Apply(c, Reverse(1));
         Apply(c, ToFoundation(2, 2));
       }},
      {"Ctrl+B reverses B and cancels", nullptr, {"B", kCtrlB}, {K, M, K},
       [](Calculation& c) { Apply(c, Reverse(2)); }},
  };
}

using CalculationPlay = CalculationFixture;

TEST_F(CalculationPlay, EveryKeyActsAsTheKeyTablesSay) {
  testing::PlayEachCase(*this, SampleTable(), PlayCases(), [&](const Calculation& expected) {
    EXPECT_EQ(ctx.cards_left, expected.stock.size());
  });
}

TEST_F(CalculationPlay, ExtendedKeysAreNeitherLettersNorCtrlLetters) {
  // Alt+Esc, Alt+1, Alt+2 (character 0 and scan codes 1..3), F7 ("\0A"), Home ("\0G"), and
  // F9/F10 whose scan codes 43, 44 hex read as "C" and "D", Delete ("\0S"), PgDn ("\0Q") and
  // F6 ("\0@").
  for (const char scan : {'\x01', '\x02', '\x03', 'A', 'G', 'C', 'W', 'Q', 'S', '@'}) {
    SCOPED_TRACE(int(scan));
    const std::string key = Extended(scan);
    // With no card in hand, with B's eight in hand (no cancel, no move) and with the stock's
    // card in hand (not laid on A as Esc would): the eight goes to X, the queen to Z after.
    Show(SampleTable());
    Play({key, "B", key, "X", "Q", key, "Z", kEsc});
    Calculation expected = SampleTable();
    Apply(expected, ToFoundation(2, 2));
    Apply(expected, ToFoundation(kStock, 4));
    EXPECT_TRUE(game.table == expected);
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, M, M, K, M, M, K}));
  }
}

TEST_F(CalculationPlay, ASelectedSourceShowsItsLabelInWhiteUntilTheMoveEnds) {
  Show(SampleTable());
  // "Deck-Q" and the letters A, B, C as each tone sounds: a source's key tone comes before its
  // label is lit; the card-in-hand tone of a cancel before the labels are rewritten.
  std::vector<std::vector<int>> seen;
  sink->on_tone = [&](const platform::RecordingSink::Note&) {
    seen.push_back({t.Attr(24, 3), t.Attr(24, 8), t.Attr(3, 49), t.Attr(3, 60), t.Attr(3, 71)});
  };
  Play({"B", "A", kEsc, "Q", "W", "C", kEsc});
  const std::vector<int> none = {0x09, 0x09, 0x09, 0x09, 0x09};
  const std::vector<int> b = {0x09, 0x09, 0x09, 0x0F, 0x09};
  const std::vector<int> deck = {0x0F, 0x0F, 0x09, 0x09, 0x09};
  const std::vector<std::vector<int>> expected = {
      none, b, b, none,   // B, A does nothing, Esc cancels: its two tones
      none, deck, deck,   // Q, W refused: its two tones
      deck, none,         // C lays the card on C; Esc ends
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(t.Attr(3, 71), 0x09);
}

TEST_F(CalculationPlay, TheStockCountGoesDownAndTheLastCardLeavesDone) {
  Calculation c = SampleTable();
  // Ten cards in the stock: the rest onto pile C.
  while (c.stock.size() > 10) Apply(c, ToPile(3));
  Show(c);
  EXPECT_EQ(t.Text(22, 8, 9), "10");
  t.console.QueueKeys("QA");
  t.console.QueueKey(kEsc);
  RunCalculation(game);
  EXPECT_EQ(t.Text(22, 8, 9), "9\xC4");  // one digit at column 8, the frame line after it
  EXPECT_EQ(t.Attr(22, 8), 0x4A);
  EXPECT_EQ(t.Attr(22, 9), 0x40);

  while (game.table.stock.size() > 1) Apply(game.table, ToPile(3));
  Show(game.table);
  EXPECT_EQ(t.Text(22, 8, 9), "1\xC4");
  t.console.QueueKeys("QA");
  t.console.QueueKey(kEsc);
  RunCalculation(game);
  EXPECT_TRUE(game.table.stock.empty());
  EXPECT_EQ(ctx.cards_left, 0);
  for (int row = 16; row <= 22; ++row)
    EXPECT_EQ(t.Text(row, 1, 10), row == 18 ? "   Done   " : std::string(10, ' ')) << row;
  EXPECT_EQ(t.Attr(18, 4), 0x0E);
  EXPECT_EQ(t.Attr(16, 1), 0x00);
}

TEST_F(CalculationPlay, ACompleteFoundationShowsDoneAndRefusesEveryCard) {
  Calculation c = AlmostWon();
  // Take the king off W and lay it on the stock with another card under it.
  const int king = c.foundation(1).back();
  c.foundation(1).pop_back();
  FillStock(c, {king});
  ASSERT_EQ(c.stock.size(), 2);
  Show(c);
  for (int k = 2; k <= 3; ++k) {
    EXPECT_EQ(t.Text(9, 11 * k - 10, 11 * k - 1), "   Done   ") << k;
    EXPECT_EQ(t.Attr(9, 11 * k - 10), 0x0D);
    EXPECT_EQ(t.Attr(9, 11 * k - 1), 0x0D);
  }
  EXPECT_EQ(t.Text(9, 1, 9), "Next -  K");
  EXPECT_EQ(t.Text(9, 34, 42), "Next -  K");
  // The king onto W completes it; the king of spades under it fits Z only.
  Play({"Q", "W", "Q", "W", "X", "Y", "A", kEsc});
  EXPECT_EQ(t.Text(9, 1, 10), "   Done   ");
  EXPECT_EQ(t.Attr(9, 1), 0x0D);
  EXPECT_EQ(game.table.foundation(1).size(), 13);
  EXPECT_EQ(game.table.pile(1).back(), C(kSpades, 13));
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K, M, R, M, R, M, R, M, K}));
  EXPECT_EQ(score, 51);
}

TEST_F(CalculationPlay, TheGameEndsAtOnceWhenTheLastKingIsPlaced) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;
    std::function<void(Calculation&)> place_last_king;
  } cases[] = {
      {"from the stock", {"Q", "Z"}, [](Calculation& c) { FillStock(c, {}); }},
      {"from a pile", {"B", "Z"},
       [](Calculation& c) { SetCards(c.pile(2), {C(kSpades, 13)}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calculation table = AlmostWon();
    c.place_last_king(table);
    Show(table);
    score = 0;
    for (const std::string& key : c.keys) t.console.QueueKey(key);
    t.console.QueueKey("Q");  // no key is read after the win
    RunCalculation(game);
    EXPECT_FALSE(t.console.script_done());
    EXPECT_EQ(score, 52);
    EXPECT_TRUE(game.table.Won());
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M}));
    EXPECT_EQ(t.Text(2, 34, 34), "K");
    EXPECT_EQ(t.pc->InKey(), "Q");  // the key left unread
  }
}

TEST_F(CalculationPlay, QOnTheUsedUpStockEndsTheGameWithTheScoreSoFar) {
  Calculation c = SampleTable();
  while (!c.stock.empty()) Apply(c, ToPile(3));
  Show(c);
  EXPECT_EQ(t.Text(18, 4, 7), "Done");
  Play("Q");  // no Esc: "Q" ends it
  EXPECT_EQ(score, 11);
  EXPECT_EQ(sink->Pitches(), std::vector<int>{K});
  EXPECT_EQ(t.Attr(24, 3), 0x09);  // ended before "Deck-Q" would be lit
  EXPECT_TRUE(game.table == c);
}

TEST_F(CalculationPlay, ACardFromAPileStaysInHandThroughRefusalsAndOtherKeys) {
  Calculation c = SampleTable();
  while (!c.stock.empty()) Apply(c, ToPile(3));
  Show(c);
  // The six: X and Z refuse it, B, C and "1" do nothing, W takes it. The seven under it: Y
  // refuses it, Esc puts it back.
  Play({"A", "X", "Z", "B", "C", "1", "W", "A", "Y", kEsc, kEsc});
  Calculation expected = c;
  Apply(expected, ToFoundation(1, 1));
  EXPECT_TRUE(game.table == expected);
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, R, M, R, M, M, M, M, K, M, R, M, K, K}));
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(expected)), "");
}

}  // namespace
}  // namespace korvane::games::calculation
