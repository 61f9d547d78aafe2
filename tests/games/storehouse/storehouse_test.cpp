// Storehouse's play loop on the scripted console: the deal, every kind of move by its keys,
// labels, the stock's count, "Re-Shuffle" and "Done", the redeals, the tones and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cards/draw_card.h"
#include "games/storehouse/storehouse_fixture.h"
#include "support/play_cases.h"

namespace korvane::games::storehouse {
namespace {

// LG is the tone expected for a card dealt, LA the second tone expected after a key that names no
// usable source.
constexpr int LG = kLowGHz, LA = kLowAHz;

// No character in the 10 x 7 box at (row, col).
bool IsBlankBox(const testing::TestPc& t, int row, int col) {
  // Both bounds are inclusive and one-based, so col to col + 9 is ten cells. The row <= 25 test
  // clips a box that would run off the screen: one starting at row 20 is checked on rows 20 to 25
  // only. Just the characters are compared; an attribute left behind goes unnoticed here.
  for (int r = row; r < row + 7 && r <= 25; ++r)
    if (t.Text(r, col, col + 9) != std::string(10, ' ')) return false;
  return true;
}

using StorehouseDeal = StorehouseFixture;

// The deal is checked in two stages: right after StartStorehouse, for the table and the screen it
// drew, and after a RunStorehouse that gets nothing but Esc, for what the loop itself adds before
// it reads a key.
TEST_F(StorehouseDeal, TwosOnTheBasesThirteenInTheStorehouseOneCardAPileAnd31InTheStock) {
  // At each deal tone, how many of the nine places dealt to (four bases, the storehouse, four
  // piles) the console showed: a tone sounds before its card is drawn.
  std::vector<int> shown_at_tone;
  // The handler runs while the game is sounding the note, so it sees the console as it stood at
  // that moment.
  sink->on_tone = [&](const platform::RecordingSink::Note&) {
    auto shown = [&](int row, int col) {
      // Rows and columns count from 1 but cells is one flat array of 80 a row counting from 0: row
      // 10, column 1 is cell 720. A place counts as dealt once the top left cell of its box is no
      // longer a space.
      return t.console.last_frame().cells[(row - 1) * 80 + col - 1].ch != ' ';
    };
    int n = shown(kStorehouseRow, kStorehouseCol);
    for (int i = 1; i <= 4; ++i) n += shown(kBaseRow, BaseCol(i)) + shown(kTableauRow, PileCol(i));
    shown_at_tone.push_back(n);
  };
  StartStorehouse(game);
  // Nine places but eight tones: the step from 3 to 5 means that two places were filled between
  // the fourth tone and the fifth. The last count is 8 because the ninth place is drawn after the
  // last tone.
  EXPECT_EQ(shown_at_tone, (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8}));
  EXPECT_EQ(sink->Pitches(), std::vector<int>(8, LG));

  const Storehouse& k = game.table;
  EXPECT_EQ(score, 4);
  // The sizes add up as well: 4 twos on the bases, 13 in the storehouse, 4 on the piles and 31 in
  // the stock make 52.
  EXPECT_EQ(CardsOnceEach(k), "");
  EXPECT_EQ(k.storehouse.size(), 13);
  EXPECT_EQ(k.stock.size(), 31);
  EXPECT_EQ(ctx.cards_left, 31);
  // The shared deck counts from 1, the stock from 0, so deck[1] must be stock[0].
  for (int i = 0; i < 31; ++i) EXPECT_EQ(ctx.deck[i + 1], k.stock[i]) << i;
  for (int s = 1; s <= 4; ++s) {
    SCOPED_TRACE(s);
    // Card numbers run in blocks of 13 by suit, so the two of suit s is 13 * (s - 1) + 2: 2, 15,
    // 28 and 41.
    EXPECT_EQ(Cards(k.base(s)), std::vector<int>{13 * (s - 1) + 2});
    EXPECT_EQ(t.Text(kBaseRow, BaseCol(s), BaseCol(s) + 1), Index(k.base(s).back()));
    ASSERT_EQ(k.pile(s).size(), 1);
    EXPECT_NE(cards::Rank(k.pile(s).back()), 2);
    const std::string index = Index(k.pile(s).back());
    // An index may be longer than two characters, so its own size sets the last column. The bases
    // above can use a fixed width because they show twos.
    EXPECT_EQ(t.Text(kTableauRow, PileCol(s), PileCol(s) + int(index.size()) - 1), index);
    // A card's box is seven rows high, so with one card on the pile the area from seven rows down
    // must be blank.
    EXPECT_TRUE(IsBlankBox(t, kTableauRow + 7, PileCol(s)));
  }
  for (int c : k.storehouse) EXPECT_NE(cards::Rank(c), 2);
  const std::string top = Index(k.storehouse.back());
  EXPECT_EQ(t.Text(kStorehouseRow, 2, 1 + int(top.size())), top);
  EXPECT_TRUE(IsBlankBox(t, kDiscardRow, kDiscardCol));

  t.console.QueueKey(kEsc);
  RunStorehouse(game);  // the count is written as the loop begins
  EXPECT_EQ(t.Text(23, 10, 11), "31");
  EXPECT_EQ(t.Attr(23, 10), 0x4A);
  EXPECT_EQ(t.Attr(23, 11), 0x4A);
  EXPECT_EQ(t.Char(17, 2), 0xDA);  // the card back
  EXPECT_EQ(t.Attr(17, 2), 0x40);
  EXPECT_EQ(score, 4);
  EXPECT_EQ(testing::CompareGolden(t.pc->video, "storehouse_deal"), "");
}

// UseMono has to come before the deal, so that the first drawing already uses the mono attributes.
// The first two cells belong to the label of pile A and the Storehouse-S label, which rest at 0x09
// in colour and at 0x01 here.
TEST_F(StorehouseDeal, MonochromeDealLabelsAndCount) {
  UseMono();
  StartStorehouse(game);
  t.console.QueueKey(kEsc);
  RunStorehouse(game);
  EXPECT_EQ(t.Attr(9, 38), 0x01);
  EXPECT_EQ(t.Attr(15, 1), 0x01);
  EXPECT_EQ(t.Attr(23, 10), 0x0F);
  EXPECT_EQ(t.Attr(17, 2), 0x07);  // the card back in mono
  EXPECT_EQ(testing::CompareGolden(t.pc->video, "storehouse_deal_mono"), "");
}

TEST_F(StorehouseDeal, WithSoundOffNothingSoundsAndEveryMoveIsTheSame) {
  Storehouse k = SampleTable();
  ctx.sound_on = 0;
  Show(k);
  // Of these keys just two moves change the table: Esc after the refused QZ lays the stock's card
  // on the discard pile, and DZ sends pile D's card to its base. SB and XA are refused and then
  // cancelled, and the last Esc ends the game. The same two moves are applied to k below for
  // comparison.
  Play("SB" + kEsc + "QZ" + kEsc + "XA" + kEsc + "DZ" + kEsc);
  EXPECT_TRUE(sink->notes().empty());
  ASSERT_TRUE(ApplyMove(k, Move::StockToDiscard()));
  ASSERT_TRUE(ApplyMove(k, Move::ToBases(PileSource(4))));
  EXPECT_TRUE(game.table == k);

  // The deal has its own tones, so it is run again with the sound still off.
  StartStorehouse(game);
  t.console.QueueKey(kEsc);
  RunStorehouse(game);
  EXPECT_TRUE(sink->notes().empty());
}

using PlayCase = testing::PlayCase<Storehouse>;

// A case gives its name, a change to the sample table (nullptr for none), the keys, the tones
// expected, and the change that the keys must make to the table (nullptr when it must stay as it
// was).
std::vector<PlayCase> PlayCases() {
  auto empty_storehouse = [](Storehouse& k) { k.storehouse.clear(); };
  // Bases start at the two, so a base of n cards ends at rank n + 1: two diamonds are the two and
  // the three. This result is built by hand and does not lean on ApplyMove.
  auto three_to_base = [](Storehouse& k) {
    k.storehouse.pop_back();
    FillBase(k, kDiamonds, 2);
  };
  auto stock_to_discard = [](Storehouse& k) { ApplyMove(k, Move::StockToDiscard()); };
  // Choosing a source gives K twice, an accepted move then M, a cancel K. A refusal gives M and K
  // and keeps the source chosen, so a refusal followed by a cancel reads K, K, M, K, K.
  const std::vector<int> moved = {K, K, M}, cancelled = {K, K, K};
  const std::vector<int> refused_then_cancelled = {K, K, M, K, K};
  return {
      {"the storehouse's card to its base", nullptr, Keys("SZ"), moved, three_to_base},
      {"the storehouse's card onto an empty pile", nullptr, Keys("SA"), moved,
       [](Storehouse& k) { ApplyMove(k, Move::ToPile(StorehouseSource(), 1)); }},
      {"the storehouse's card refused by a pile, then cancelled", nullptr, Keys("SB" + kEsc),
       refused_then_cancelled, nullptr},
      {"S cancels the storehouse", nullptr, Keys("SS"), cancelled, nullptr},
      {"the storehouse's number key @ cancels it", nullptr, Keys("S@"), cancelled, nullptr},
      {"the ace of hearts onto its king", nullptr, Keys("XZ"), moved,
       [](Storehouse& k) {
         // The ace ranks above the king on a base, so it is the thirteenth card there.
         k.discard.pop_back();
         FillBase(k, kHearts, 13);
       }},
      {"a discard card refused by an empty pile", nullptr, Keys("XA" + kEsc),
       refused_then_cancelled, nullptr},
      {"X cancels the discard pile", nullptr, Keys("XX"), cancelled, nullptr},
      {"the discard pile's number key F cancels it", nullptr, Keys("XF"), cancelled, nullptr},
      {"Esc cancels the discard pile", nullptr, Keys("X" + kEsc), cancelled, nullptr},
      {"E is no key for the discard pile", nullptr, Keys("XE" + kEsc), refused_then_cancelled,
       nullptr},
      {"the stock's king onto the ace of its suit", nullptr, Keys("QC"), moved,
       [](Storehouse& k) { ApplyMove(k, Move::ToPile(StockSource(), 3)); }},
      {"X lays the stock's card on the discard pile", nullptr, Keys("QX"), moved,
       stock_to_discard},
      {"so does Q", nullptr, Keys("QQ"), moved, stock_to_discard},
      {"so does Esc", nullptr, Keys("Q" + kEsc), moved, stock_to_discard},
      {"so does the stock's number key E", nullptr, Keys("QE"), moved, stock_to_discard},
      {"the stock's card refused by its base keeps the choice; Esc then discards it", nullptr,
       Keys("QZ" + kEsc), {K, K, M, K, M}, stock_to_discard},
      {"the stock's card refused by a pile and a meaningless key, then discarded", nullptr,
       Keys("QBH" + kEsc), {K, K, M, K, M, K, M}, stock_to_discard},
      {"a pile's card to its base", nullptr, Keys("DZ"), moved,
       [](Storehouse& k) { ApplyMove(k, Move::ToBases(PileSource(4))); }},
      {"a pile's card refused by an empty pile", nullptr, Keys("DA" + kEsc),
       refused_then_cancelled, nullptr},
      {"a pile's own letter cancels it", nullptr, Keys("DD"), cancelled, nullptr},
      {"Esc cancels a pile", nullptr, Keys("B" + kEsc), cancelled, nullptr},
      {"a pile's card onto the next higher card of its suit",
       [](Storehouse& k) { Set(k.pile(1), {C(kClubs, 5)}); }, Keys("AD"), moved,
       [](Storehouse& k) { ApplyMove(k, Move::ToPile(PileSource(1), 4)); }},
      {"an empty pile is no source", nullptr, Keys("A"), {K, LA}, nullptr},
      {"keys that name no source are refused", nullptr, Keys("H1EZF@"),
       {K, LA, K, LA, K, LA, K, LA, K, LA, K, LA}, nullptr},
      {"keys without meaning keep the selection", nullptr, Keys("SH1Z"), {K, K, M, K, M, K, M},
       three_to_base},
      {"an empty storehouse is no source", empty_storehouse, Keys("S"), {K, LA}, nullptr},
      {"an empty discard pile is no source", [](Storehouse& k) { k.discard.clear(); }, Keys("X"),
       {K, LA}, nullptr},
      {"an empty storehouse: a discard card onto any pile", empty_storehouse, Keys("XB"), moved,
       [](Storehouse& k) { ApplyMove(k, Move::ToPile(DiscardSource(), 2)); }},
      {"an empty storehouse: a discard card onto an empty pile", empty_storehouse, Keys("XA"),
       moved, [](Storehouse& k) { ApplyMove(k, Move::ToPile(DiscardSource(), 1)); }},
      {"an empty storehouse: a stock card onto any pile", empty_storehouse, Keys("QD"), moved,
       [](Storehouse& k) { ApplyMove(k, Move::ToPile(StockSource(), 4)); }},
      {"an empty storehouse: a pile's card still builds down in suit", empty_storehouse,
       Keys("CB" + kEsc), refused_then_cancelled, nullptr},
      {"the last stock card leaves Re-Shuffle",
       [](Storehouse& k) { Set(k.stock, {C(kClubs, 13)}); }, Keys("QX"), moved,
       stock_to_discard},
      {"the last stock card after the last redeal leaves Done",
       [](Storehouse& k) {
         // One card is left, so QX empties the stock. With redeals_left at 0 there is no redeal to
         // offer afterwards, which is the difference from the case above.
         Set(k.stock, {C(kClubs, 13)});
         k.redeals_left = 0;
       },
       Keys("QX"), moved, stock_to_discard},
  };
}

using StorehousePlay = StorehouseFixture;

TEST_F(StorehousePlay, EveryMoveKindAsTheKeysAndRulesSay) {
  testing::PlayEachCase(*this, SampleTable(), PlayCases(), [&](const Storehouse& expected) {
    // A case must use up its keys: a loop that ended early would leave some in the script.
    // cards_left is compared too because it is kept outside the table and must follow the stock.
    EXPECT_TRUE(t.console.script_done());
    EXPECT_EQ(ctx.cards_left, expected.stock.size());
  });
}

TEST_F(StorehousePlay, ASelectedSourceShowsItsLabelInWhiteUntilTheMoveEnds) {
  Show(SampleTable());
  // Storehouse-S, the letters A and D, Bases-Z, Deck-Q and Discard-X as each tone sounds: a
  // source's key tone comes before its label is lit and its second tone after; a move's tone
  // before the labels are reset, a cancel's after.
  std::vector<std::vector<int>> seen;
  // Reading the attributes inside the tone handler fixes the order of tone and label change; a
  // look after the move would find the labels already reset.
  sink->on_tone = [&](const platform::RecordingSink::Note&) {
    seen.push_back({t.Attr(15, 1), t.Attr(9, 38), t.Attr(9, 71), t.Attr(4, 20), t.Attr(25, 3),
                    t.Attr(25, 17)});
  };
  Play("SB" + kEsc + "XZQXDDA" + kEsc);
  const std::vector<int> none(6, 0x09);
  // The index i follows the order of the cells in seen: 0 is Storehouse-S, 2 the letter D, 4
  // Deck-Q and 5 Discard-X.
  auto lit = [&](int i) {
    std::vector<int> v = none;
    v[std::size_t(i)] = 0x0F;
    return v;
  };
  const std::vector<std::vector<int>> expected = {
      none, lit(0), lit(0), lit(0), none,  // S, B refused, Esc cancels
      none, lit(5), lit(5),                // X, Z moves
      none, lit(4), lit(4),                // Q, X moves
      none, lit(2), none,                  // D, D cancels
      none, none,                          // A: no source
      none,                                // Esc ends
  };
  EXPECT_EQ(seen, expected);
}

// The card back fills rows 17 to 23 and columns 2 to 11, and the count is written over its bottom
// line. The second digit therefore covers the corner at column 11, which must be drawn again when
// the count falls from 10 to 9.
TEST_F(StorehousePlay, TheCountStandsAtColumnTenWithOneOrTwoDigits) {
  Storehouse k = SampleTable();
  Set(k.stock, {});
  for (int rank = 3; rank <= 12; ++rank) k.stock.push_back(C(kSpades, rank));  // ten cards
  Show(k);
  EXPECT_EQ(t.Text(23, 10, 11), "10");
  Play("QX" + kEsc);
  EXPECT_EQ(t.Text(23, 10, 10), "9");
  EXPECT_EQ(t.Attr(23, 10), 0x4A);
  EXPECT_EQ(t.Char(23, 11), 0xD9);  // the card back's corner, the old "0" gone
  EXPECT_EQ(t.Attr(23, 11), 0x40);
  // The bottom line just left of the count must be untouched.
  EXPECT_EQ(t.Char(23, 9), 0xC4);
}

TEST_F(StorehousePlay, ThreePassesThroughTheStockWithReShuffleBetweenAndDoneAtTheEnd) {
  StartStorehouse(game);
  const Storehouse dealt = game.table;
  std::vector<int> shuffled;
  std::vector<int> last_stock = Cards(dealt.stock);
  for (int pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE(pass);
    std::string keys;
    // The three ways to lay the stock's card on the discard pile take turns: Q Esc, QX, QQ. Cards
    // 0 to 30 make 31 pairs of keys, enough to empty the stock.
    for (int i = 0; i < 31; ++i) keys += i % 3 == 0 ? "Q" + kEsc : i % 3 == 1 ? "QX" : "QQ";
    t.console.QueueKeys(keys);
    t.console.QueueKey(kEsc);
    sink->Clear();
    RunStorehouse(game);
    // Three tones a card, two for choosing the stock and one for the move, and one more for the
    // Esc that ends the run: 31 * 3 + 1 = 94.
    EXPECT_EQ(sink->Pitches().size(), 31u * 3 + 1);
    // The discard pile holds the pass's stock turned over; the stock is used up.
    std::vector<int> turned = Cards(game.table.discard);
    // The first card to leave the stock ends up lowest on the discard pile, so a stock of a, b, c
    // becomes c, b, a. Reversed, it must match the stock as it stood before the pass.
    std::reverse(turned.begin(), turned.end());
    EXPECT_EQ(turned, last_stock);
    EXPECT_TRUE(game.table.stock.empty());
    EXPECT_EQ(ctx.cards_left, 0);
    EXPECT_EQ(t.Text(23, 10, 11), "  ");  // no count
    EXPECT_EQ(t.Attr(17, 2), 0x00);
    if (pass < 3) {
      EXPECT_EQ(t.Text(20, 2, 11), "Re-Shuffle");
      EXPECT_EQ(t.Attr(20, 2), 0x0E);
      // Q shuffles the discard pile back: its place goes blank, the stock shows its back
      // and count again, and the shared deck holds the new stock.
      t.console.QueueKey("Q");
      // A redeal does not end the loop, so Esc is needed to get back to the test. The two tones
      // are one for Q and one for Esc; a redeal has no second tone as choosing a source has.
      t.console.QueueKey(kEsc);
      sink->Clear();
      RunStorehouse(game);
      EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K}));
      // Two redeals are allowed: one is left after the first pass and none after the second.
      EXPECT_EQ(game.table.redeals_left, 2 - pass);
      EXPECT_TRUE(game.table.discard.empty());
      EXPECT_TRUE(IsBlankBox(t, kDiscardRow, kDiscardCol));
      // Shuffled, not just the discard pile turned over (which would give the last pass's
      // order again).
      std::vector<int> stock = Cards(game.table.stock);
      // Sorted copies show that the same 31 cards came back, whatever their order; the order
      // itself is compared separately with last_stock.
      std::vector<int> sorted_stock = stock, sorted_turned = turned;
      std::sort(sorted_stock.begin(), sorted_stock.end());
      std::sort(sorted_turned.begin(), sorted_turned.end());
      EXPECT_EQ(sorted_stock, sorted_turned);
      shuffled.push_back(stock != last_stock);
      EXPECT_EQ(ctx.cards_left, 31);
      for (int i = 0; i < 31; ++i) EXPECT_EQ(ctx.deck[i + 1], stock[std::size_t(i)]);
      EXPECT_EQ(t.Char(17, 2), 0xDA);
      EXPECT_EQ(t.Text(23, 10, 11), "31");
      // The next pass must turn over this new order, not the one first dealt.
      last_stock = stock;
    } else {
      EXPECT_EQ(t.Text(20, 2, 11), "  Done    ");
      EXPECT_EQ(t.Attr(20, 4), 0x0E);
    }
  }
  EXPECT_EQ(shuffled, (std::vector<int>{1, 1}));
  // No fourth pass: Q ends the game.
  sink->Clear();
  // No Esc is queued: with the stock and the redeals used up, Q alone must end the run, with its
  // single tone.
  Play("Q");
  EXPECT_EQ(sink->Pitches(), std::vector<int>{K});
  EXPECT_EQ(score, 4);
  EXPECT_EQ(CardsOnceEach(game.table), "");
}

// With both stock and discard pile empty there is nothing to shuffle, yet Q still takes one
// redeal: redeals_left goes from 2 to 1 to 0, and the label turns to Done only at 0.
TEST_F(StorehousePlay, ARedealOfAnEmptyDiscardPileIsUsedUpAndTheStockStaysUsedUp) {
  Storehouse k = SampleTable();
  k.stock.clear();
  k.discard.clear();
  Show(k);
  EXPECT_EQ(t.Text(20, 2, 11), "Re-Shuffle");
  Play("Q" + kEsc);
  EXPECT_EQ(game.table.redeals_left, 1);
  EXPECT_EQ(t.Text(20, 2, 11), "Re-Shuffle");
  EXPECT_EQ(t.Attr(20, 2), 0x0E);
  // The top and bottom rows of the card back's place stay blank: an empty stock gets neither a
  // back nor a count after the redeal.
  EXPECT_EQ(t.Text(17, 2, 11), std::string(10, ' '));
  EXPECT_EQ(t.Attr(17, 2), 0x00);
  EXPECT_EQ(t.Text(23, 2, 11), std::string(10, ' '));
  Play("Q" + kEsc);
  EXPECT_EQ(game.table.redeals_left, 0);
  EXPECT_EQ(t.Text(20, 2, 11), "  Done    ");
  // The screen changed step by step must equal one drawn afresh from the table, which shows up
  // cells left over from an earlier state.
  EXPECT_EQ(Differences(VisiblePage(t.pc->video), RenderedScreen(game.table)), "");
  sink->Clear();
  Play("Q");  // no redeal left: the game ends
  EXPECT_EQ(sink->Pitches(), std::vector<int>{K});
  EXPECT_EQ(score, k.Score());
}

// Three full bases and twelve spades make 3 * 13 + 12 = 51 cards, and the ace of spades is the
// 52nd. It is placed in turn on the discard pile, the stock, the storehouse and a pile, so the end
// is checked for each kind of source.
TEST_F(StorehousePlay, TheMoveOfThe52ndCardEndsTheGameAtOnce) {
  struct Case {
    std::string keys;
    std::function<void(Storehouse&)> place_last_ace;
  } cases[] = {
      {"XZ", [](Storehouse& k) { Set(k.discard, {C(kSpades, 1)}); }},
      {"QZ", [](Storehouse& k) { Set(k.stock, {C(kSpades, 1)}); }},
      {"SZ", [](Storehouse& k) { Set(k.storehouse, {C(kSpades, 1)}); }},
      {"CZ", [](Storehouse& k) { Set(k.pile(3), {C(kSpades, 1)}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Storehouse k;
    for (cards::Suit s : {kClubs, kDiamonds, kHearts}) FillBase(k, s, 13);
    FillBase(k, kSpades, 12);
    c.place_last_ace(k);
    Show(k);
    Play(c.keys);  // no Esc: the game must end by itself
    EXPECT_TRUE(t.console.script_done());
    EXPECT_EQ(score, 52);
    EXPECT_TRUE(game.table.Won());
    // The winning card must be drawn before the game ends; character 6 is the spade sign in the
    // PC's character set.
    EXPECT_EQ(t.Text(1, 67, 68), "A\x06");
  }
}

TEST_F(StorehousePlay, EscEndsTheGameWithTheCardsOnTheBasesAsTheScore) {
  Show(SampleTable());
  Play("SZDZ" + kEsc);
  // The sample's bases hold 4, 1, 12 and 1 cards, and SZ and DZ add one each: 20.
  EXPECT_EQ(score, 4 + 1 + 12 + 1 + 2);
  EXPECT_EQ(score, game.table.Score());
}

// An extended key is a zero byte followed by a scan code. The strings need their length given,
// since a plain literal would end at the zero. Code that looked at the second byte alone would
// take "\0S" for the letter S.
TEST_F(StorehousePlay, ExtendedKeysAndCtrlLettersNameNoSourceAndNoDestination) {
  // F7, Home, Delete, PgDn, F6, Alt+Esc, and two more whose scan codes are "X" and "E"; then
  // Ctrl+A, Ctrl+D and Ctrl+S.
  const std::vector<std::string> odd = {
      std::string("\0A", 2), std::string("\0G", 2), std::string("\0S", 2),
      std::string("\0Q", 2), std::string("\0@", 2), std::string("\0\x01", 2),
      std::string("\0X", 2), std::string("\0E", 2), "\x01",   "\x04",   "\x13"};
  Show(SampleTable());
  // The expected table is copied before the keys are played and gets one move, as the stock's card
  // laid down by Esc is the only change they may make.
  Storehouse expected = game.table;
  ApplyMove(expected, Move::StockToDiscard());
  std::vector<std::string> keys;
  std::vector<int> tones;
  // Keys and tones are built up side by side, so the two lists stay in step: eleven odd keys add
  // eleven times the given tones.
  auto each_odd_key = [&](std::vector<int> tone) {
    for (const std::string& key : odd) {
      keys.push_back(key);
      tones.insert(tones.end(), tone.begin(), tone.end());
    }
  };
  each_odd_key({K, LA});  // no source
  keys.push_back("S");
  tones.insert(tones.end(), {K, K});
  each_odd_key({M, K});  // no destination, and none cancels
  keys.push_back(kEsc);
  tones.push_back(K);  // Esc cancels
  keys.push_back("Q");
  tones.insert(tones.end(), {K, K});
  each_odd_key({M, K});  // none lays the stock's card on the discard pile
  keys.push_back(kEsc);
  tones.push_back(M);  // Esc does
  keys.push_back(kEsc);
  tones.push_back(K);
  // The keys go in as a list, which keeps a two-byte key together as one key. Three rounds of
  // eleven keys at two tones, plus seven for S, Esc, Q, Esc and the final Esc, give 73 tones.
  Play(keys);
  EXPECT_TRUE(t.console.script_done());
  EXPECT_EQ(sink->Pitches(), tones);
  EXPECT_TRUE(game.table == expected);
}

}  // namespace
}  // namespace korvane::games::storehouse
