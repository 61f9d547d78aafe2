#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "cards/deck.h"
#include "games/nestor/nestor_deal.h"
#include "games/nestor/nestor_fixture.h"
#include "pc/pc.h"
#include "support/scripted_console.h"
#include "support/play_cases.h"

namespace korvane::games::nestor {
namespace {

std::string Ctrl(char letter) { return std::string(1, char(letter - 'A' + 1)); }

// Whether card i of column c shows its index: before, the cell at its corner is blank or the
// side of the card below.
bool CardShown(const platform::Frame& frame, int c, int i) {
  const uint8_t ch = frame.cells[std::size_t((i + 1) * 80 + ColumnCol(c) - 1)].ch;
  return ch != ' ' && ch != 0xB3 && ch != 0xC0;
}

// A row of blanks with the given characters at their columns.
std::string Row(const std::vector<std::pair<int, char>>& at) {
  std::string row(80, ' ');
  for (const auto& [column, ch] : at) row[std::size_t(column - 1)] = ch;
  return row;
}

using NestorDealing = NestorFixture;

// The deal of the first game on a PC with this seed, worked out on another PC.
NestorDeal PlannedDeal(uint64_t seed) {
  testing::TestPcOptions options;
  options.seed = seed;
  testing::TestPc twin(options);
  return ShuffleAndDeal(cards::ShufflesOf(*twin.ctx));
}

// The first seed whose first deal meets its fifth conflict; 0 (which the test then finds
// not restarting) if none of the first thousand does.
uint64_t FirstRestartingSeed() {
  for (uint64_t seed = 1; seed <= 1000; ++seed)
    if (PlannedDeal(seed).conflicts >= kRestartConflict) return seed;
  return 0;
}

testing::TestPcOptions WithSeed(uint64_t seed) {
  testing::TestPcOptions options;
  options.seed = seed;
  return options;
}

// The deal on the screen: each place looked at sounds its tone, then its card shows; a
// restart clears the screen and deals again.
void ExpectTheDealShownInOrder(NestorFixture& f, const NestorDeal& planned) {
  testing::TestPc& t = f.t;
  NestorGame& game = f.game;
  std::vector<int> shown_at_tone;
  f.sink->on_tone = [&](const platform::RecordingSink::Note&) {
    int shown = 0;
    for (int c = 1; c <= kColumns; ++c)
      for (int i = 1; i <= kColumnRoom; ++i) shown += CardShown(t.console.last_frame(), c, i);
    shown_at_tone.push_back(shown);
  };
  StartNestor(game);
  // As each tone begins, the cards dealt since the last restart are showing, and no more.
  std::vector<int> expected;
  int since_restart = 0;
  for (const DealStep& step : planned.steps) {
    expected.push_back(since_restart);
    since_restart = step.restarted() ? 0 : since_restart + 1;
  }
  EXPECT_EQ(shown_at_tone, expected);
  EXPECT_EQ(f.sink->Pitches(), std::vector<int>(planned.steps.size(), M));

  EXPECT_TRUE(game.table == planned.table);
  EXPECT_EQ(f.score, 0);
  EXPECT_EQ(f.ctx.cards_left, 3);
  for (int r = 1; r <= kReserves; ++r) EXPECT_EQ(f.ctx.deck[r], game.table.reserve(r).back());
  EXPECT_EQ(NoCardOnItsOwnRank(game.table), "");
  for (int c = 1; c <= kColumns; ++c) {
    SCOPED_TRACE(c);
    ASSERT_EQ(game.table.column(c).size(), 7);
    for (int i = 1; i <= 7; ++i) {  // the index rows 3..9, the top card whole down to row 15
      const std::string rank = cards::RankText(game.table.column(c)[i - 1]);
      EXPECT_EQ(t.Text(i + 2, ColumnCol(c), ColumnCol(c) + int(rank.size()) - 1), rank);
    }
    EXPECT_EQ(t.Char(15, ColumnCol(c)), 0xC0);
    EXPECT_EQ(t.Text(16, ColumnCol(c), ColumnCol(c) + 9), std::string(10, ' '));
  }
  for (int r = 1; r <= kReserves; ++r) {
    const std::string rank = cards::RankText(game.table.reserve(r).back());
    EXPECT_EQ(t.Text(17, ReserveCol(r), ReserveCol(r) + int(rank.size()) - 1), rank);
  }
  EXPECT_EQ(t.Text(19, 70, 79), "[Quit-Esc]");
  EXPECT_EQ(t.Attr(19, 70), 0x0E);
  EXPECT_EQ(t.Text(21, 70, 79), "[Help - I]");
  EXPECT_EQ(t.Attr(21, 70), 0x0F);
  EXPECT_EQ(t.Text(1, 1, 80), Row({{6, 'A'}, {17, 'B'}, {28, 'C'}, {39, 'D'}, {50, 'E'},
                                   {61, 'F'}, {72, 'G'}}));
  EXPECT_EQ(t.Text(25, 1, 80), Row({{14, 'X'}, {36, 'Y'}, {58, 'Z'}}));
  for (int c = 1; c <= kColumns; ++c) EXPECT_EQ(t.Attr(1, ColumnLetterCol(c)), 0x09);
  for (int r = 1; r <= kReserves; ++r) EXPECT_EQ(t.Attr(25, ReserveLetterCol(r)), 0x09);
  std::string title;
  for (int row = 5; row <= 15; row += 2) title += char(t.Char(row, 80));
  EXPECT_EQ(title, "NESTOR");
  EXPECT_EQ(t.Attr(5, 80), 0x0D);
  // What the deal drew is what a fresh screen of its table shows, nothing thrown away left.
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(game.table)), "");
}

TEST_F(NestorDealing, EachPlaceDealtSoundsItsToneThenShowsItsCardInOrder) {
  ExpectTheDealShownInOrder(*this, PlannedDeal(1));
  EXPECT_EQ(testing::CompareGolden(t.pc->video, "nestor_deal"), "");
}

struct NestorRestartedDealing : NestorFixture {
  NestorRestartedDealing() : NestorFixture(WithSeed(FirstRestartingSeed())) {}
};

TEST_F(NestorRestartedDealing, TheFifthConflictClearsTheScreenAndDealsAgain) {
  const NestorDeal planned = PlannedDeal(FirstRestartingSeed());
  ASSERT_EQ(std::count_if(planned.steps.begin(), planned.steps.end(),
                          [](const DealStep& s) { return s.restarted(); }),
            1);
  ExpectTheDealShownInOrder(*this, planned);
}

TEST_F(NestorDealing, MonochromeLabelsAndCards) {
  UseMono();
  ctx.sound_on = 0;
  StartNestor(game);
  EXPECT_TRUE(sink->notes().empty());
  EXPECT_EQ(t.Attr(1, 6), 0x01);
  EXPECT_EQ(t.Attr(25, 14), 0x01);
  for (int c = 1; c <= kColumns; ++c) EXPECT_EQ(t.Attr(15, ColumnCol(c)), 0x70);
  EXPECT_EQ(testing::CompareGolden(t.pc->video, "nestor_deal_mono"), "");
}

// A PC whose generator is seeded from its clock alone, as without KORVANE_SEED.
struct ClockSeededPc {
  platform::ScriptedConsole console;
  platform::VirtualClock clock;
  platform::Pc pc{console, clock, platform::Generator(), platform::GameDirectory{}};
  cards::CardContext ctx{pc};
};

TEST(NestorDealShuffles, ReshufflesOnAFrozenClockDrawFreshNumbersAndEveryDealEnds) {
  ClockSeededPc frozen;  // the virtual clock never moves here
  cards::ShuffleDeck(frozen.ctx);
  frozen.ctx.cards_left = 40;
  const cards::Deck start = frozen.ctx.deck;
  auto reshuffle_undealt = [&frozen] {
    ReshuffleUndealt(frozen.ctx.deck, frozen.ctx.cards_left,
                     cards::ShufflesOf(frozen.ctx).Reseeded());
  };
  reshuffle_undealt();
  const cards::Deck first = frozen.ctx.deck;
  frozen.ctx.deck = start;
  reshuffle_undealt();
  EXPECT_NE(frozen.ctx.deck, first);
  EXPECT_EQ(frozen.ctx.cards_left, 40);
  EXPECT_TRUE(std::equal(start.begin() + 41, start.end(), frozen.ctx.deck.begin() + 41));

  int restarted = 0;
  for (int n = 0; n < 500; ++n) {
    SCOPED_TRACE(n);
    const NestorDeal deal = ShuffleAndDeal(cards::ShufflesOf(frozen.ctx));
    ASSERT_EQ(NoCardOnItsOwnRank(deal.table), "");
    ASSERT_EQ(deal.table.CardsInPlay(), 52);
    ASSERT_EQ(CardsAtMostOnce(deal.table), "");
    restarted += deal.conflicts >= kRestartConflict;
  }
  EXPECT_GT(restarted, 10);  // restarts on the frozen clock ended too
  EXPECT_EQ(frozen.clock.SecondsSinceMidnight(), 12 * 3600.0);
}

TEST(NestorDealShuffles, AFixedSeedGivesTheSameDealInEveryRun) {
  for (uint64_t seed : {1u, 2u, 3u, 77u}) {
    SCOPED_TRACE(seed);
    testing::TestPcOptions options;
    options.seed = seed;
    testing::TestPc first(options), second(options);
    second.clock.SetTimeOfDay(3600.5);  // another time of day
    const NestorDeal a = ShuffleAndDeal(cards::ShufflesOf(*first.ctx));
    const NestorDeal b = ShuffleAndDeal(cards::ShufflesOf(*second.ctx));
    EXPECT_TRUE(a.table == b.table);
    EXPECT_EQ(a.conflicts, b.conflicts);
    EXPECT_EQ(a.steps.size(), b.steps.size());
  }
}

using PlayCase = testing::PlayCase<Nestor>;

std::vector<PlayCase> PlayCases() {
  auto b_and_y = [](Nestor& n) {
    n.column(2).pop_back();
    n.reserve(2).clear();
  };
  const std::vector<std::string> extended = {
      std::string("\0A", 2), std::string("\0G", 2), std::string("\0S", 2),
      std::string("\0Q", 2), std::string("\0@", 2), std::string("\0\x01", 2),
      std::string("\0X", 2), std::string("\0Y", 2)};
  std::vector<std::string> extended_then_by = extended;  // with no card in hand, then in hand
  extended_then_by.push_back("B");
  extended_then_by.insert(extended_then_by.end(), extended.begin(), extended.end());
  extended_then_by.push_back("Y");
  std::vector<int> extended_tones(extended.size(), K);
  extended_tones.push_back(K);
  extended_tones.insert(extended_tones.end(), extended.size() + 1, M);
  return {
      {"a column's top and a reserve card of its rank", nullptr, {"B", "Y"}, {K, M}, b_and_y},
      {"the reserve card first", nullptr, {"Y", "B"}, {K, M}, b_and_y},
      {"two columns' tops", nullptr,
       {"A", "C"},
       {K, M},
       [](Nestor& n) {
         n.column(1).pop_back();
         n.column(3).pop_back();
       }},
      {"lower-case keys come as capitals", nullptr, {"e", "x"}, {K, M},
       [](Nestor& n) {
         n.column(5).pop_back();
         n.reserve(1).clear();
       }},
      {"the source's own letter cancels", nullptr, {"B", "B"}, {K, K}, nullptr},
      {"Esc cancels", nullptr, {"B", kEsc}, {K, K}, nullptr},
      {"a reserve source's own letter cancels", nullptr, {"Y", "Y"}, {K, K}, nullptr},
      {"another rank is refused and the card stays in hand", nullptr, {"B", "A", kEsc},
       {K, M, B, K}, nullptr},
      {"after a refusal another partner pairs", nullptr, {"B", "A", "Y"}, {K, M, B, M}, b_and_y},
      {"two reserve cards of different ranks", nullptr, {"X", "Y", kEsc}, {K, M, B, K}, nullptr},
      {"an empty column as partner: nothing", nullptr, {"B", "D", kEsc}, {K, M, K}, nullptr},
      {"a removed reserve card as partner: nothing", nullptr, {"B", "Z", kEsc}, {K, M, K}, nullptr},
      {"an empty column or a removed reserve card is no source", nullptr, {"D", "Z"}, {K, K},
       nullptr},
      {"keys without meaning keep the card in hand", nullptr, {"B", "H", "1", "W", "Y"},
       {K, M, M, M, M}, b_and_y},
      {"keys without meaning with no card in hand", nullptr, {"H", "1", "W", " "}, {K, K, K, K},
       nullptr},
      {"extended keys are neither letters nor Ctrl+letters", nullptr, extended_then_by,
       extended_tones, b_and_y},
      {"Ctrl+E reverses column E and chooses its new top card", nullptr,
       {Ctrl('E'), kEsc},
       {K, K},
       [](Nestor& n) { Apply(n, Move::Reverse(5)); }},
      {"a second Ctrl+E only chooses", nullptr,
       {Ctrl('E'), kEsc, Ctrl('E'), kEsc},
       {K, K, K, K},
       [](Nestor& n) { Apply(n, Move::Reverse(5)); }},
      {"the reversed column's new top card pairs", nullptr,
       {Ctrl('A'), "X"},
       {K, M},
       [](Nestor& n) {
         Apply(n, Move::Reverse(1));
         n.column(1).pop_back();
         n.reserve(1).clear();
       }},
      {"reversing the source column cancels the choice", nullptr,
       {"B", Ctrl('B')},
       {K, K},
       [](Nestor& n) { Apply(n, Move::Reverse(2)); }},
      {"a used-up source column's Ctrl+letter still cancels", nullptr,
       {Ctrl('B'), kEsc, "B", Ctrl('B')},
       {K, K, K, K},
       [](Nestor& n) { Apply(n, Move::Reverse(2)); }},
      {"Ctrl+letter as partner reverses that column first", nullptr,
       {"B", Ctrl('C'), kEsc},
       {K, M, B, K},
       [](Nestor& n) { Apply(n, Move::Reverse(3)); }},
      {"Ctrl+D on an empty column uses its reversal up", nullptr, {Ctrl('D')}, {K},
       [](Nestor& n) { Apply(n, Move::Reverse(4)); }},
      {"Ctrl+G on a single card uses its reversal up and chooses it", nullptr,
       {Ctrl('G'), kEsc},
       {K, K},
       [](Nestor& n) { Apply(n, Move::Reverse(7)); }},
  };
}

using NestorPlay = NestorFixture;

TEST_F(NestorPlay, EveryMoveKindAsTheKeysAndRulesSay) {
  testing::PlayEachCase(*this, SampleTable(), PlayCases(),
                        [&](const Nestor&) { EXPECT_TRUE(t.console.script_done()); });
}

TEST_F(NestorPlay, ASelectedSourceShowsItsLetterInWhiteUntilThePairOrTheCancel) {
  Show(SampleTable());
  // Letters A, B, C, X, Y as each key's tone sounds.
  std::vector<std::vector<int>> seen;
  sink->on_tone = [&](const platform::RecordingSink::Note&) {
    seen.push_back({t.Attr(1, 6), t.Attr(1, 17), t.Attr(1, 28), t.Attr(25, 14), t.Attr(25, 36)});
  };
  Play({"B", "A", kEsc, "Y", "B", Ctrl('C'), "H", "C", kEsc});
  const std::vector<int> none = {0x09, 0x09, 0x09, 0x09, 0x09};
  const std::vector<int> b = {0x09, 0x0F, 0x09, 0x09, 0x09};
  const std::vector<int> y = {0x09, 0x09, 0x09, 0x09, 0x0F};
  const std::vector<int> c = {0x09, 0x09, 0x0F, 0x09, 0x09};
  const std::vector<std::vector<int>> expected = {
      none, b, b, none,  // B, A (the partner key's tone), the refusal, Esc's tone after the cancel
      none, y,           // Y, B: the pair is made after its tone
      none, c, none,     // Ctrl+C chooses C, H keeps it, C cancels before its tone
      none,              // Esc ends
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, B, K, K, M, K, M, K, K}));
}

TEST_F(NestorPlay, AReversedColumnIsMarkedWithAStarThatTheLabelsLeaveAlone) {
  Show(SampleTable());
  Play({Ctrl('C'), "C", Ctrl('F'), kEsc, kEsc});
  EXPECT_EQ(t.Text(1, 1, 80), Row({{6, 'A'}, {17, 'B'}, {26, '*'}, {28, 'C'}, {39, 'D'},
                                   {50, 'E'}, {59, '*'}, {61, 'F'}, {72, 'G'}}));
  EXPECT_EQ(t.Attr(1, 26), 0x0F);
  EXPECT_EQ(t.Attr(1, 59), 0x0F);
  EXPECT_EQ(t.Attr(1, 28), 0x09);
  // Column C from the seven of hearts on top down to the five of diamonds at the bottom: the
  // bottom card's index at row 3, the new top card whole at rows 9..15.
  EXPECT_EQ(t.Text(3, 23, 24), "5\x04");
  EXPECT_EQ(t.Text(9, 23, 24), "7\x03");
  EXPECT_EQ(t.Text(15, 31, 32), "\x03" "7");
  EXPECT_EQ(t.Attr(9, 23), 0x74);
  EXPECT_EQ(Cards(game.table.column(3)),
            (std::vector<int>{C(kDiamonds, 5), C(kHearts, 4), C(kClubs, 9), C(kSpades, 6),
                              C(kDiamonds, 2), C(kSpades, 13), C(kHearts, 7)}));
}

TEST_F(NestorPlay, APairBlanksTheRemovedCardsAndShowsTheNextTopCardsInFull) {
  Show(SampleTable());
  Play({"C", "A", kEsc});  // the fives: column C drops from seven cards to six
  // Column C: its new top card, the four of hearts, whole at rows 8..14; row 15 blank.
  EXPECT_EQ(t.Text(8, 23, 24), "4\x03");
  EXPECT_EQ(t.Char(14, 23), 0xC0);
  EXPECT_EQ(t.Text(15, 23, 32), std::string(10, ' '));
  EXPECT_EQ(t.Attr(15, 23), 0x00);
  // Column A: the queen of hearts on top at rows 4..10, rows 11 down blank.
  EXPECT_EQ(t.Text(4, 1, 2), "Q\x03");
  for (int row = 11; row <= 16; ++row) EXPECT_EQ(t.Text(row, 1, 10), std::string(10, ' ')) << row;
  // Then the reserve: Y and its partner go, Y's box blank.
  Show(game.table);
  Play({"Y", "B", kEsc});
  for (int row = 17; row <= 23; ++row) {
    EXPECT_EQ(t.Text(row, 32, 41), std::string(10, ' ')) << row;
    EXPECT_EQ(t.Attr(row, 32), 0x00) << row;
  }
  EXPECT_EQ(t.Text(25, 36, 36), "Y");  // the letter stays
  EXPECT_EQ(score, 28);
}

TEST_F(NestorPlay, TheLastPairEndsTheGameAtOnceWithScore52) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;
    std::function<void(Nestor&)> last_pair;
  } cases[] = {
      {"two reserve cards", {"X", "Z"},
       [](Nestor& n) {
         n.reserve(1).push_back(C(kClubs, 1));
         n.reserve(3).push_back(C(kSpades, 1));
       }},
      {"two columns", {"G", "A"},
       [](Nestor& n) {
         SetColumn(n, 1, {C(kHearts, 13)});
         SetColumn(n, 7, {C(kDiamonds, 13)});
       }},
      {"a reversed column's cards pair to the last", {Ctrl('B'), "Y"},
       [](Nestor& n) {
         SetColumn(n, 2, {C(kHearts, 6), C(kClubs, 6)});
         n.reserve(2).push_back(C(kSpades, 6));
         n.reserve(1).push_back(C(kDiamonds, 6));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Nestor n;
    c.last_pair(n);
    Show(n);
    std::vector<std::string> keys = c.keys;
    if (n.CardsInPlay() > 2) keys.insert(keys.end(), {"B", "X"});
    Play(keys);  // no Esc: the game must end by itself
    EXPECT_TRUE(t.console.script_done());
    EXPECT_EQ(score, 52);
    EXPECT_TRUE(game.table.Won());
  }
}

TEST_F(NestorPlay, EscWithNoCardInHandEndsTheGameWithTheCardsRemoved) {
  Show(SampleTable());
  EXPECT_EQ(score, 24);
  Play({"B", "Y", "B", kEsc, kEsc});  // the second Esc ends it
  EXPECT_EQ(score, 26);
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K, K, K}));
}

TEST_F(NestorPlay, HelpTypedWhileWaitingIsServedInsideTheKeyReader) {
  Show(SampleTable());
  t.console.QueueIdle(10);
  t.console.QueueKey("i");
  t.console.QueueKey("B");
  t.console.QueueIdle(10);
  t.console.QueueKey("I");
  t.console.QueueKey("Y");
  t.console.QueueKey(kEsc);
  RunNestor(game);
  EXPECT_EQ(helps, (std::vector<int>{4, 4}));
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K}));  // the game never saw "I"
  EXPECT_EQ(score, 26);
}

TEST_F(NestorPlay, WithSoundOffNothingSounds) {
  ctx.sound_on = 0;
  StartNestor(game);
  Play({"A", "B", "A", Ctrl('C'), "X", "Y", kEsc, kEsc});
  EXPECT_TRUE(sink->notes().empty());
}

}  // namespace
}  // namespace korvane::games::nestor
