#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cards/deck.h"
#include "games/castle/castle_deal.h"
#include "games/castle/castle_fixture.h"
#include "support/play_cases.h"

namespace korvane::games::castle {
namespace {

// Whether card box (row, col) has been drawn: its top-left cell shows a corner index.
bool IndexShown(testing::TestPc& t, int row, int col, int card) {
  const std::string rank = cards::RankText(card);
  return t.Text(row, col, col + int(rank.size())) == rank + cards::SuitSymbol(card);
}

using CastleStart = CastleFixture;

TEST_F(CastleStart, AcesOnTheBasesSixFaceUpCardsAPileSixInTheReserveCardByCard) {
  // The deal of the shuffle this PC makes, by the rules model.
  testing::TestPc twin;
  cards::ShuffleDeck(*twin.ctx);
  const CastleDeal expected = Deal(twin.ctx->deck);

  // What the console showed as each dealt card's tone began: an ace for each of the first
  // four, then the whole tableau (dealt without sound) and the reserve card by card.
  struct Seen {
    int aces = 0, tableau = 0;
    std::string reserve_corner;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  sink->on_tone = [&](const platform::RecordingSink::Note& n) {
    if (n.hz != M) return;  // the first note of each "L64GL64D"
    Seen s;
    const auto& cells = t.console.last_frame().cells;
    for (int d = 1; d <= kBases; ++d) s.aces += cells[BaseCol(d) - 1].ch == 'A';
    for (const DealtCard& c : expected.order) {
      if (c.pile == kReserve) continue;
      const uint8_t ch = cells[(c.row + 7) * 80 + PileCol(c.pile) - 1].ch;
      s.tableau += ch == uint8_t(cards::RankText(c.card)[0]);
    }
    s.reserve_corner = std::string(1, char(cells[kReserveCol - 1].ch));
    seen.push_back(s);
  };
  StartCastle(game);
  std::vector<Seen> one_by_one;
  for (int i = 0; i < 10; ++i) {
    Seen s{std::min(i, 4), i < 4 ? 0 : 42, " "};
    if (i > 4) s.reserve_corner = cards::RankText(expected.table.reserve[i - 5]).substr(0, 1);
    one_by_one.push_back(s);
  }
  EXPECT_TRUE(seen == one_by_one);
  EXPECT_EQ(sink->notes().size(), 20u);

  EXPECT_TRUE(game.table == expected.table);
  EXPECT_EQ(score, 4);
  EXPECT_EQ(ctx.cards_left, 0);
  EXPECT_TRUE(ctx.deck == expected.deck);
  EXPECT_EQ(CardsOnceEach(game.table), "");
  for (int d = 1; d <= kBases; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(game.table.base(d).size(), 1);
    EXPECT_TRUE(IndexShown(t, 1, BaseCol(d), 13 * d - 12));
  }
  for (int p = 1; p <= kPiles; ++p) {
    SCOPED_TRACE(p);
    ASSERT_EQ(game.table.pile(p).size(), 6);
    for (int c = 1; c <= 6; ++c)
      EXPECT_TRUE(IndexShown(t, c + 8, PileCol(p), game.table.pile(p)[c - 1])) << c;
    EXPECT_EQ(t.Text(21, PileCol(p), PileCol(p) + 9), std::string(10, ' '));
  }
  EXPECT_EQ(game.table.reserve.size(), 6);
  EXPECT_TRUE(IndexShown(t, 1, kReserveCol, game.table.reserve.back()));
  EXPECT_EQ(testing::CompareGolden(t.pc->video, "castle_deal"), "");
  // The screen a hand-set table of the same cards gets.
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(game.table)), "");
}

TEST_F(CastleStart, MonochromeDeal) {
  UseMono();
  StartCastle(game);
  EXPECT_EQ(t.Attr(4, 1), 0x01);  // Reserve-Q
  EXPECT_EQ(t.Attr(8, 72), 0x01);
  EXPECT_EQ(testing::CompareGolden(t.pc->video, "castle_deal_mono"), "");
}

TEST_F(CastleStart, WithSoundOffNothingSounds) {
  ctx.sound_on = 0;
  StartCastle(game);
  t.console.QueueKeys("QAQZB");
  t.console.QueueKey(kEsc);
  t.console.QueueKey(kEsc);
  Run();
  EXPECT_TRUE(sink->notes().empty());
}

using PlayCase = testing::PlayCase<Castle>;

const std::string kCtrlA = "\x01", kCtrlB = "\x02", kCtrlC = "\x03", kCtrlG = "\x07";
const std::string kAltEsc = std::string("\0\x01", 2), kF7 = std::string("\0A", 2),
                  kHome = std::string("\0G", 2), kDelete = std::string("\0S", 2),
                  kPgDn = std::string("\0Q", 2), kF6 = std::string("\0@", 2);

std::vector<PlayCase> PlayCases() {
  auto five_onto_b = [](Castle& t) {
    SetPile(t, 3, {C(kDiamonds, 3)});
    SetPile(t, 2, {C(kHearts, 10), C(kSpades, 6), C(kClubs, 5)});
  };
  return {
      {"the reserve's two onto its ace", nullptr, {"Q", "Z"}, {K, M},
       [](Castle& t) {
         t.reserve.pop_back();
         FillBase(t, kHearts, 2);
       }},
      {"the reserve's two onto a three", nullptr, {"Q", "G"}, {K, M},
       [](Castle& t) {
         t.reserve.pop_back();
         SetPile(t, 7, {C(kDiamonds, 2), C(kHearts, 5), C(kSpades, 3), C(kHearts, 2)});
       }},
      {"the reserve's two onto an empty pile", nullptr, {"Q", "A"}, {K, M},
       [](Castle& t) {
         t.reserve.pop_back();
         SetPile(t, 1, {C(kHearts, 2)});
       }},
      {"the reserve's two not onto a five", nullptr, {"Q", "C", kEsc}, {K, M, R, K}, nullptr},
      {"the next club from a pile to its base", nullptr, {"C", "Z"}, {K, M},
       [](Castle& t) {
         SetPile(t, 3, {C(kDiamonds, 3)});
         FillBase(t, kClubs, 5);
       }},
      {"a black five onto a black six", nullptr, {"C", "B"}, {K, M}, five_onto_b},
      {"a black five onto the six of clubs", nullptr, {"C", "D"}, {K, M},
       [](Castle& t) {
         SetPile(t, 3, {C(kDiamonds, 3)});
         SetPile(t, 4, {C(kHearts, 13), C(kClubs, 6), C(kClubs, 5)});
       }},
      {"a black five onto a red six", [](Castle& t) { SetPile(t, 4, {C(kHearts, 6)}); },
       {"C", "D"}, {K, M},
       [](Castle& t) {
         SetPile(t, 3, {C(kDiamonds, 3)});
         SetPile(t, 4, {C(kHearts, 6), C(kClubs, 5)});
       }},
      {"a five onto an empty pile", nullptr, {"C", "A"}, {K, M},
       [](Castle& t) {
         SetPile(t, 3, {C(kDiamonds, 3)});
         SetPile(t, 1, {C(kClubs, 5)});
       }},
      {"a five not onto a seven", nullptr, {"C", "E", kEsc}, {K, M, R, K}, nullptr},
      {"a three not onto its suit's ace", nullptr, {"G", "Z", "G"}, {K, M, R, K}, nullptr},
      {"a king not onto a four", nullptr, {"F", "Z", kEsc}, {K, M, R, K}, nullptr},
      {"a king onto its queen", [](Castle& t) { FillBase(t, kClubs, 12); }, {"F", "Z"}, {K, M},
       [](Castle& t) {
         FillBase(t, kClubs, 13);
         SetPile(t, 6, {});
       }},
      {"a six onto a seven leaves the card under it on top", nullptr, {"D", "E"}, {K, M},
       [](Castle& t) {
         SetPile(t, 4, {C(kHearts, 13)});
         SetPile(t, 5, {C(kSpades, 2), C(kDiamonds, 8), C(kSpades, 7), C(kClubs, 6)});
       }},
      {"with pile B chosen Q does nothing and B cancels", nullptr, {"B", "Q", "B"}, {K, M, K},
       nullptr},
      {"with the reserve chosen Q cancels", nullptr, {"Q", "Q"}, {K, K}, nullptr},
      {"Esc cancels a chosen pile", nullptr, {"C", kEsc}, {K, K}, nullptr},
      {"an empty pile, H and Z are no source", nullptr, {"A", "H", "Z"}, {K, K, K}, nullptr},
      {"an empty reserve is no source", [](Castle& t) { t.reserve.clear(); }, {"Q"}, {K},
       nullptr},
      {"keys without meaning keep the choice", nullptr, {"C", "H", "1", kF7, "B"},
       {K, M, M, M, M}, five_onto_b},
      {"extended keys are neither letters nor Ctrl+letters", nullptr,
       {kF7, kAltEsc, kHome, "C", kAltEsc, kHome, kEsc}, {K, K, K, K, M, M, K}, nullptr},
      {"Delete, PgDn and F6 are not S, Q and @", nullptr,
       {kDelete, kPgDn, kF6, "C", kDelete, kPgDn, kF6, kEsc}, {K, K, K, K, M, M, M, K}, nullptr},
      {"Ctrl+C reverses pile C and chooses its new top card", nullptr, {kCtrlC, "A"}, {K, M},
       [](Castle& t) {
         t.reversed[2] = true;
         SetPile(t, 3, {C(kClubs, 5)});
         SetPile(t, 1, {C(kDiamonds, 3)});
       }},
      {"a used-up reversal only chooses the pile", nullptr, {kCtrlB, "E"}, {K, M},
       [](Castle& t) {
         SetPile(t, 2, {C(kHearts, 10)});
         SetPile(t, 5, {C(kSpades, 2), C(kDiamonds, 8), C(kSpades, 7), C(kSpades, 6)});
       }},
      {"Ctrl+G as the destination reverses G, then the card goes onto its new top",
       [](Castle& t) { SetPile(t, 7, {C(kSpades, 3), C(kHearts, 5)}); }, {"Q", kCtrlG},
       {K, M},
       [](Castle& t) {
         t.reversed[6] = true;
         t.reserve.pop_back();
         SetPile(t, 7, {C(kHearts, 5), C(kSpades, 3), C(kHearts, 2)});
       }},
      {"Ctrl+G as the destination reverses G even when the card is then refused", nullptr,
       {"Q", kCtrlG, kEsc}, {K, M, R, K},
       [](Castle& t) {
         t.reversed[6] = true;
         SetPile(t, 7, {C(kSpades, 3), C(kHearts, 5), C(kDiamonds, 2)});
       }},
      {"the chosen pile's own Ctrl+letter reverses it and cancels", nullptr, {"C", kCtrlC},
       {K, K},
       [](Castle& t) {
         t.reversed[2] = true;
         SetPile(t, 3, {C(kClubs, 5), C(kDiamonds, 3)});
       }},
      {"Ctrl+A on an empty pile uses its reversal up and chooses nothing", nullptr, {kCtrlA},
       {K}, [](Castle& t) { t.reversed[0] = true; }},
  };
}

using CastlePlay = CastleFixture;

TEST_F(CastlePlay, EveryMoveKindAsTheKeysAndRulesSay) {
  testing::PlayEachCase(*this, SampleTable(), PlayCases());
}

TEST_F(CastlePlay, AChosenSourceShowsItsLabelInWhiteUntilTheMoveEnds) {
  Show(SampleTable());
  // Reserve-Q (both ends), Bases-Z, letters C and B as each key's tone sounds: a source's
  // tone comes before its label is lit, a move's before the labels are reset, a cancel's after.
  std::vector<std::vector<int>> seen;
  sink->on_tone = [&](const platform::RecordingSink::Note&) {
    seen.push_back({t.Attr(4, 1), t.Attr(4, 9), t.Attr(4, 25), t.Attr(8, 28), t.Attr(8, 17)});
  };
  Play("CECQCQCB" + kEsc);
  const std::vector<int> none = {0x09, 0x09, 0x09, 0x09, 0x09};
  const std::vector<int> pile_c = {0x09, 0x09, 0x09, 0x0F, 0x09};
  const std::vector<int> reserve = {0x0F, 0x0F, 0x09, 0x09, 0x09};
  const std::vector<std::vector<int>> want = {
      none, pile_c,  pile_c,  none,  // C, E refused (two tones), C cancels
      none, reserve, reserve, none,  // Q, C refused, Q cancels
      none, pile_c,                  // C, B moves
      none,                          // Esc ends the game
  };
  EXPECT_EQ(seen, want);
}

TEST_F(CastlePlay, ReversalMarksAndTheReversedPileAsDrawn) {
  Castle start = SampleTable();
  Show(start);
  EXPECT_EQ(t.Text(8, 16, 16), "*");  // pile B came reversed
  EXPECT_EQ(t.Attr(8, 16), 0x0A);
  EXPECT_EQ(t.Text(8, 38, 38), " ");
  t.console.QueueKey("\x04");  // Ctrl+D: the king of hearts comes to the top, chosen
  t.console.QueueKey(kEsc);
  t.console.QueueKey("\x04");  // used up: only chooses
  t.console.QueueKey(kEsc);
  t.console.QueueKey(kEsc);
  Run();
  EXPECT_EQ(t.Text(8, 38, 38), "*");
  EXPECT_EQ(t.Attr(8, 38), 0x0A);
  EXPECT_EQ(t.Attr(8, 39), 0x09);
  EXPECT_TRUE(IndexShown(t, 9, 35, C(kClubs, 6)));
  EXPECT_TRUE(IndexShown(t, 10, 35, C(kHearts, 13)));
  EXPECT_EQ(game.table.pile(4), (Pile{C(kClubs, 6), C(kHearts, 13)}));
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, K, K, K}));
}

TEST_F(CastlePlay, TheMoveOfThe52ndCardEndsTheGameAtOnce) {
  struct Case {
    std::string keys;
    std::function<void(Castle&)> place_last_king;
  } cases[] = {
      {"QZ", [](Castle& t) { t.reserve = Reserve{C(kSpades, 13)}; }},
      {"GZ", [](Castle& t) { SetPile(t, 7, {C(kSpades, 13)}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Castle table;
    for (cards::Suit s : {kClubs, kDiamonds, kHearts}) FillBase(table, s, 13);
    FillBase(table, kSpades, 12);
    c.place_last_king(table);
    Show(table);
    Play(c.keys);  // no Esc: the game must end by itself
    EXPECT_EQ(score, 52);
    EXPECT_TRUE(game.table.Won());
    EXPECT_TRUE(IndexShown(t, 1, BaseCol(4), C(kSpades, 13)));
    EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M}));
  }
}

TEST_F(CastlePlay, EscWhileChoosingASourceEndsTheGameWithTheScore) {
  Castle start = SampleTable();
  Show(start);
  Play("QZ" + kEsc);
  EXPECT_EQ(score, 8);  // clubs to the four, three aces and the two of hearts
  EXPECT_TRUE(t.console.script_done());
}

TEST_F(CastlePlay, HelpTypedWhileWaitingIsServedInsideTheKeyReader) {
  Show(SampleTable());
  t.console.QueueIdle(10);  // the reader is already waiting when the key comes
  t.console.QueueKey("i");
  t.console.QueueKey("C");
  t.console.QueueKey("B");
  t.console.QueueKey(kEsc);
  Run();
  EXPECT_EQ(helps, std::vector<int>{2});
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K}));
  EXPECT_EQ(game.table.pile(2).back(), C(kClubs, 5));
}

// A long pile, possible after a reversal: the top card's index row stays on row 25 and the
// cards under it keep theirs as far as rows 9..24 go; nothing is written below the screen.
TEST_F(CastlePlay, ALongPileClosesUpSoItsTopCardStaysInView) {
  Castle start;
  for (cards::Suit s : {kClubs, kDiamonds, kHearts, kSpades}) FillBase(start, s, 1);
  // Pile A: twenty cards, two runs from king to four; the reserve's two and three of diamonds
  // and pile B's three of spades to put cards on it and take them off again.
  std::vector<int> long_pile;
  for (int r = 13; r >= 4; --r) long_pile.push_back(C(r % 2 ? kClubs : kDiamonds, r));
  for (int r = 13; r >= 4; --r) long_pile.push_back(C(r % 2 ? kSpades : kHearts, r));
  for (int c : long_pile) start.pile(1).push_back(c);
  start.reserve = Reserve{C(kClubs, 3), C(kDiamonds, 3), C(kDiamonds, 2)};
  SetPile(start, 2, {C(kSpades, 3)});
  ASSERT_EQ(start.pile(1).size(), 20);

  const platform::VideoMemory before = t.pc->video;
  auto nothing_below_the_screen = [&] {
    for (int offset = 4000; offset < platform::kPageBytes; ++offset)
      if (t.pc->video.ReadByte(0, offset) != before.ReadByte(0, offset)) return false;
    for (int offset = 0; offset < platform::kPageBytes; ++offset)
      if (t.pc->video.ReadByte(1, offset) != before.ReadByte(1, offset)) return false;
    return true;
  };
  // Card i of the pile (0 = bottom) shows its index at row 9 + i - hidden, hidden = count - 17.
  auto fanned_as_closed_up = [&] {
    const Pile& p = game.table.pile(1);
    const int hidden = std::max(0, p.size() - 17);
    for (int i = hidden; i < p.size(); ++i)
      if (!IndexShown(t, 9 + i - hidden, 2, p[i])) return "card " + std::to_string(i);
    return std::string();
  };

  Show(start);
  EXPECT_EQ(fanned_as_closed_up(), "");
  EXPECT_TRUE(nothing_below_the_screen());
  // Cards on through the reserve and pile B to 22, back off to the bases, then off pile A
  // onto the empty piles: every count from 22 down to 15.
  struct Step {
    std::string keys;
    int count;
  } steps[] = {{"QB", 20}, {"QA", 21}, {"BA", 22}, {"AB", 21}, {"BZ", 21}, {"AZ", 20},
               {"AC", 19}, {"AD", 18}, {"AE", 17}, {"AF", 16}, {"AG", 15}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    t.console.QueueKeys(s.keys);
    t.console.QueueKey(kEsc);
    Run(s.keys);
    ASSERT_EQ(game.table.pile(1).size(), s.count);
    EXPECT_EQ(fanned_as_closed_up(), "");
    EXPECT_TRUE(nothing_below_the_screen());
    EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(game.table)), "");
  }
}

}  // namespace
}  // namespace korvane::games::castle
