#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "games/klondike/klondike_fixture.h"
#include "input/mouse.h"
#include "support/play_cases.h"

namespace korvane::games::klondike {
namespace {

using KlondikeDeal = KlondikeFixture;

TEST_F(KlondikeDeal, PilePHoldsPCardsOneFaceUpAndTheStockShows24) {
  std::vector<int> drawn_at_tone;  // dealt cards the console showed as each card's tone began
  sink->on_tone = [&](const platform::RecordingSink::Note& n) {
    if (n.hz != M) return;  // the first note of each "L64GL64D"
    // Card i of pile p, once drawn, shows its top-left cell at row i + 9: a back's corner or
    // the rank; before, that cell is blank or the side or bottom of the card above.
    int drawn = 0;
    for (int p = 1; p <= 7; ++p) {
      for (int i = 1; i <= p; ++i) {
        const uint8_t ch = t.console.last_frame().cells[(i + 8) * 80 + PileCol(p) - 1].ch;
        if (ch != ' ' && ch != 0xB3 && ch != 0xC0) ++drawn;
      }
    }
    drawn_at_tone.push_back(drawn);
  };
  StartKlondike(game);
  std::vector<int> one_by_one(28);
  for (int k = 0; k < 28; ++k) one_by_one[k] = k;
  EXPECT_EQ(drawn_at_tone, one_by_one);
  EXPECT_EQ(sink->notes().size(), 56u);

  EXPECT_EQ(score, 0);
  EXPECT_EQ(ctx.cards_left, 24);
  EXPECT_EQ(game.table.stock.size(), 24u);
  EXPECT_EQ(CardsOnceEach(game.table), "");
  for (int p = 1; p <= 7; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(game.table.pile(p).size(), p);
    EXPECT_EQ(game.table.pile(p).face_up, 1);
    const int col = PileCol(p);
    for (int row = 10; row < 9 + p; ++row) {  // the top lines of the face-down backs
      EXPECT_EQ(t.Char(row, col), 0xDA);
      EXPECT_EQ(t.Attr(row, col), 0x40);
    }
    const std::string rank = cards::RankText(game.table.pile(p).last());
    EXPECT_EQ(t.Text(9 + p, col, col + int(rank.size()) - 1), rank);
  }
  t.console.QueueKey(kEsc);
  RunKlondike(game);  // the count is written as the loop begins
  EXPECT_EQ(t.Text(8, 10, 11), "24");
  EXPECT_EQ(t.Attr(8, 10), 0x4A);
  EXPECT_EQ(t.Attr(8, 11), 0x4A);
  EXPECT_EQ(t.Char(2, 2), 0xDA);
  EXPECT_EQ(t.Attr(2, 2), 0x40);
  for (int row = 2; row <= 8; ++row)  // the discard pile and the bases are blank
    EXPECT_EQ(t.Text(row, 13, 79), std::string(67, ' ')) << row;
  EXPECT_EQ(testing::CompareGolden(t.pc->video, "klondike_deal"), "");
}

TEST_F(KlondikeDeal, WithSoundOffNothingSounds) {
  ctx.sound_on = 0;
  StartKlondike(game);
  t.console.QueueKeys("QQXBAB");
  t.console.QueueKey(kEsc);
  t.console.QueueKey(kEsc);
  RunKlondike(game);
  EXPECT_TRUE(sink->notes().empty());
}

TEST_F(KlondikeDeal, MonochromeLabelsAndCount) {
  UseMono();
  Show(SampleTable());
  EXPECT_EQ(t.Attr(1, 4), 0x01);
  EXPECT_EQ(t.Attr(9, 72), 0x01);
  EXPECT_EQ(t.Char(8, 11), '2');
  EXPECT_EQ(t.Attr(8, 11), 0x0F);
  EXPECT_EQ(t.Attr(3, 15), 0x70);  // the seven of hearts on the discard pile
  EXPECT_EQ(testing::CompareGolden(t.pc->video, "klondike_sample_mono"), "");
}

using PlayCase = testing::PlayCase<Klondike>;

std::vector<PlayCase> PlayCases() {
  auto discard_to_b = [](Klondike& k) {
    k.discard.pop_back();
    SetPile(k, 2, {C(kSpades, 3)}, {C(kClubs, 8), C(kHearts, 7)});
  };
  return {
      {"red seven onto a black eight", nullptr, Keys("XB"), {K, M}, discard_to_b},
      {"red seven not onto a red eight", nullptr, Keys("XC" + kEsc), {K, M, R, K}, nullptr},
      {"red seven not onto a black nine", nullptr, Keys("XD" + kEsc), {K, M, R, K}, nullptr},
      {"a seven not onto an empty pile", nullptr, Keys("XA" + kEsc), {K, M, R, K}, nullptr},
      {"a non-ace not onto an empty base", nullptr, Keys("XZ" + kEsc), {K, M, R, K}, nullptr},
      {"an ace onto its empty base", [](Klondike& k) { k.discard.pop_back(); k.discard.push_back(C(kHearts, 1)); }, Keys("XZ"),
       {K, M},
       [](Klondike& k) {
         k.discard.pop_back();
         FillBase(k, kHearts, 1);
       }},
      {"a two onto its own ace turns up the card below",
       [](Klondike& k) { SetPile(k, 3, {C(kSpades, 6)}, {C(kDiamonds, 2)}); }, Keys("CZ"), {K, M},
       [](Klondike& k) {
         FillBase(k, kDiamonds, 2);
         SetPile(k, 3, {}, {C(kSpades, 6)});
       }},
      {"a two not onto another suit's ace", [](Klondike& k) { SetPile(k, 3, {}, {C(kHearts, 2)}); },
       Keys("CZ" + kEsc), {K, M, R, K}, nullptr},
      {"the last card of a pile to a base leaves it blank",
       [](Klondike& k) { SetPile(k, 3, {}, {C(kDiamonds, 2)}); }, Keys("CZ"), {K, M},
       [](Klondike& k) {
         FillBase(k, kDiamonds, 2);
         SetPile(k, 3, {}, {});
       }},
      {"the last card of a run of two to a base",
       [](Klondike& k) { SetPile(k, 5, {C(kHearts, 4)}, {C(kSpades, 3), C(kDiamonds, 2)}); },
       Keys("EZ"), {K, M},
       [](Klondike& k) {
         FillBase(k, kDiamonds, 2);
         SetPile(k, 5, {C(kHearts, 4)}, {C(kSpades, 3)});
       }},
      {"the last card of a run of three to a base",
       [](Klondike& k) {
         SetPile(k, 5, {C(kHearts, 4), C(kClubs, 4)},
                 {C(kSpades, 4), C(kHearts, 3), C(kDiamonds, 2)});
       },
       Keys("EZ"), {K, M},
       [](Klondike& k) {
         FillBase(k, kDiamonds, 2);
         SetPile(k, 5, {C(kHearts, 4), C(kClubs, 4)}, {C(kSpades, 4), C(kHearts, 3)});
       }},
      {"a king onto the queen of its suit", [](Klondike& k) { k.discard.push_back(C(kClubs, 13)); },
       Keys("XZ"), {K, M},
       [](Klondike& k) {
         k.discard.pop_back();
         FillBase(k, kClubs, 13);
       }},
      {"a king from the stock via the discard pile onto an empty pile", nullptr, Keys("QQXA"),
       {K, M, K, M},
       [](Klondike& k) {
         k.stock.pop_back();
         SetPile(k, 1, {}, {C(kClubs, 13)});
       }},
      {"a queen not onto an empty pile", [](Klondike& k) { k.discard.push_back(C(kHearts, 12)); },
       Keys("XA" + kEsc), {K, M, R, K}, nullptr},
      {"a run of three onto a black ten turns up the next card", nullptr, Keys("EF"), {K, M},
       [](Klondike& k) {
         SetPile(k, 6, {}, {C(kClubs, 10), C(kHearts, 9), C(kSpades, 8), C(kDiamonds, 7)});
         SetPile(k, 5, {C(kHearts, 4)}, {C(kClubs, 4)});
       }},
      {"a run is tested by its bottom card", nullptr, Keys("EB" + kEsc), {K, M, R, K}, nullptr},
      {"a run headed by a king onto an empty pile", nullptr, Keys("GA"), {K, M},
       [](Klondike& k) {
         SetPile(k, 1, {}, {C(kDiamonds, 13), C(kSpades, 12)});
         SetPile(k, 7, {}, {C(kHearts, 5)});
       }},
      {"a whole pile moved leaves it blank",
       [](Klondike& k) { SetPile(k, 7, {}, {C(kDiamonds, 13), C(kSpades, 12)}); }, Keys("GA"),
       {K, M},
       [](Klondike& k) {
         SetPile(k, 1, {}, {C(kDiamonds, 13), C(kSpades, 12)});
         SetPile(k, 7, {}, {});
       }},
      {"a run without a king not onto an empty pile", nullptr, Keys("EA" + kEsc), {K, M, R, K},
       nullptr},
      {"a single card from pile to pile", nullptr, Keys("CD"), {K, M},
       [](Klondike& k) {
         SetPile(k, 4, {}, {C(kSpades, 9), C(kDiamonds, 8)});
         SetPile(k, 3, {}, {});
       }},
      {"any key but Esc turns the stock's card", nullptr, Keys("QA"), {K, M},
       [](Klondike& k) { MoveStockToDiscard(k); }},
      {"Z turns the stock's card too", nullptr, Keys("QZ"), {K, M},
       [](Klondike& k) { MoveStockToDiscard(k); }},
      {"X and Q are refused for a pile, its own letter cancels", nullptr, Keys("BXQB"),
       {K, M, R, M, R, K}, nullptr},
      {"Q is refused for the discard pile, X cancels", nullptr, Keys("XQX"), {K, M, R, K}, nullptr},
      {"Esc cancels a discard or pile source", nullptr, Keys("X" + kEsc + "E" + kEsc), {K, K, K, K},
       nullptr},
      {"keys that name no source only sound", nullptr, Keys("HZ1A"), {K, K, K, K}, nullptr},
      {"an empty discard pile is no source", [](Klondike& k) { k.discard.clear(); }, Keys("X"), {K},
       nullptr},
      {"keys without meaning keep the selection", nullptr, Keys("XH1B"), {K, M, M, M},
       discard_to_b},
  };
}

using KlondikePlay = KlondikeFixture;

TEST_F(KlondikePlay, EveryMoveKindAsTheKeysAndRulesSay) {
  testing::PlayEachCase(*this, SampleTable(), PlayCases(), [&](const Klondike& expected) {
    EXPECT_EQ(ctx.cards_left, int(expected.stock.size()));
  });
}

TEST_F(KlondikePlay, ARunMoveShowsTheOldFirstCardAndTheRunsTopAndTurnsUpTheSource) {
  Show(SampleTable());
  Play("EF" + kEsc);
  // Pile F: the ten of clubs' top line at row 10, the run's top card (seven of diamonds) below.
  EXPECT_EQ(t.Text(10, 57, 59), "10\x05");
  EXPECT_EQ(t.Text(11, 57, 58), "7\x04");
  EXPECT_EQ(t.Text(17, 65, 66), "\x04" "7");
  EXPECT_EQ(t.Attr(11, 57), 0x74);
  // Pile E: its second face-down card, the four of clubs, turned up at row 11; nothing below.
  EXPECT_EQ(t.Text(10, 46, 46), "\xDA");
  EXPECT_EQ(t.Attr(10, 46), 0x40);
  EXPECT_EQ(t.Text(11, 46, 47), "4\x05");
  for (int row = 18; row <= 19; ++row) {
    EXPECT_EQ(t.Text(row, 46, 55), std::string(10, ' '));
    EXPECT_EQ(t.Attr(row, 46), 0x00);
  }
}

TEST_F(KlondikePlay, ASelectedSourceShowsItsLabelInWhiteUntilTheMoveEnds) {
  Show(SampleTable());
  // Deck-Q, Discard-X, Bases-Z, letter B and letter A as each key's tone sounds: a source's
  // tone comes before its label is lit, a move's before the labels are reset, a cancel's after.
  std::vector<std::vector<int>> seen;
  sink->on_tone = [&](const platform::RecordingSink::Note&) {
    seen.push_back({t.Attr(1, 4), t.Attr(1, 13), t.Attr(1, 53), t.Attr(9, 17), t.Attr(9, 6)});
  };
  Play("BX" + kEsc + "XBQZ" + kEsc);
  const std::vector<int> none = {0x09, 0x09, 0x09, 0x09, 0x09};
  const std::vector<int> pile_b = {0x09, 0x09, 0x09, 0x0F, 0x09};
  const std::vector<std::vector<int>> expected = {
      none, pile_b, pile_b, none,                                 // B, X refused, Esc
      none, {0x09, 0x0F, 0x09, 0x09, 0x09},                       // X, B moves
      none, {0x0F, 0x09, 0x09, 0x09, 0x09},                       // Q, Z turns the card
      none,                                                       // Esc ends
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(KlondikePlay, AfterQThenEscTheTurnedCardStaysAndQSelectsItAgain) {
  Show(SampleTable());
  Play("Q" + kEsc + kEsc);
  EXPECT_EQ(t.Text(2, 2, 3), "K\x05");  // the king of clubs, face up on the stock's place
  EXPECT_EQ(t.Text(8, 10, 11), "\x05" "2");  // the count written over its bottom line
  EXPECT_EQ(t.Attr(8, 11), 0x4A);
  EXPECT_EQ(t.Attr(1, 4), 0x09);
  Play("QA" + kEsc);  // the same card again; "A" turns it onto the discard pile
  EXPECT_TRUE(game.table.pile(1).empty());
  EXPECT_EQ(game.table.discard.back(), C(kClubs, 13));
  EXPECT_EQ(Cards(game.table.stock), std::vector<int>{C(kSpades, 5)});
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, K, K, K, M, K}));
  EXPECT_EQ(t.Text(2, 2, 3), "\xDA\xC4");  // a card back again
  EXPECT_EQ(t.Text(8, 11, 11), "1");
}

TEST_F(KlondikePlay, TheStockIsTurnedOnceThenDoneAndQEndsTheGame) {
  StartKlondike(game);
  std::string keys;
  for (int i = 0; i < 24; ++i) keys += (i % 2 ? "QX" : "QQ");
  Play(keys + "Q");  // the last "Q" finds the stock used up and ends the game
  EXPECT_TRUE(game.table.stock.empty());
  EXPECT_EQ(game.table.discard.size(), 24u);
  EXPECT_EQ(ctx.cards_left, 0);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(CardsOnceEach(game.table), "");
  EXPECT_EQ(t.Text(5, 5, 8), "Done");
  EXPECT_EQ(t.Attr(5, 5), 0x0E);
  EXPECT_EQ(t.Text(2, 2, 11), std::string(10, ' '));
  EXPECT_EQ(t.Attr(2, 2), 0x00);
  EXPECT_EQ(t.Text(8, 10, 11), "  ");  // no count once the stock is used up
  EXPECT_EQ(t.Attr(8, 11), 0x00);
  EXPECT_EQ(t.Attr(1, 4), 0x0F);  // "Deck-Q" was lit by the last key
  EXPECT_EQ(sink->Pitches().size(), 56u + 24 * 2 + 1);
}

TEST_F(KlondikePlay, TheLastStockCardBlanksTheStockAndWritesDone) {
  Klondike k = SampleTable();
  k.stock = {C(kClubs, 13)};
  Show(k);
  EXPECT_EQ(t.Text(8, 11, 11), "1");
  Play("QZQ");  // the second "Q" finds the stock used up and ends the game
  EXPECT_EQ(t.Text(5, 5, 8), "Done");
  EXPECT_EQ(game.table.discard.back(), C(kClubs, 13));
  EXPECT_EQ(score, 13);
}

TEST_F(KlondikePlay, TheMoveOfThe52ndCardEndsTheGameAtOnce) {
  struct Case {
    std::string keys;
    std::function<void(Klondike&)> place_last_king;
  } cases[] = {
      {"XZ", [](Klondike& k) { k.discard = {C(kSpades, 13)}; }},
      {"GZ", [](Klondike& k) { SetPile(k, 7, {}, {C(kSpades, 13)}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Klondike k;
    for (cards::Suit s : {kClubs, kDiamonds, kHearts}) FillBase(k, s, 13);
    FillBase(k, kSpades, 12);
    c.place_last_king(k);
    Show(k);
    Play(c.keys);  // no Esc: the game must end by itself
    EXPECT_EQ(score, 52);
    EXPECT_TRUE(game.table.Won());
    EXPECT_EQ(t.Text(2, 68, 69), "K");
  }
}

TEST_F(KlondikePlay, HelpTypedWhileWaitingIsServedInsideTheKeyReader) {
  Show(SampleTable());
  // Empty reads first, so the reader is already waiting when the key comes.
  t.console.QueueIdle(10);
  t.console.QueueKey("i");
  t.console.QueueKey("X");
  t.console.QueueIdle(10);
  t.console.QueueKey("I");
  t.console.QueueKey("B");
  t.console.QueueKey(kEsc);
  RunKlondike(game);
  EXPECT_EQ(helps, (std::vector<int>{1, 1}));
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, K}));  // the game never saw "I"
  EXPECT_EQ(game.table.pile(2).last(), C(kHearts, 7));

  // One already waiting when the reader is called is the game's key: nothing while a
  // destination is chosen.
  helps.clear();
  sink->Clear();
  Show(SampleTable());
  t.console.QueueTogether({"x", "i"});
  t.console.QueueKeys("b");
  t.console.QueueKey(kEsc);
  RunKlondike(game);
  EXPECT_TRUE(helps.empty());
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{K, M, M, K}));
  EXPECT_EQ(game.table.pile(2).last(), C(kHearts, 7));
}

}  // namespace
}  // namespace korvane::games::klondike
