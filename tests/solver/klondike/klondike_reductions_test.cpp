// Klondike's reductions (the stock's turns folded into the play after them, a pile emptied
// only to be filled at once (and a table that needs it), the two piles' trade never tried, the
// hash with the piles as a multiset, the hopeless test, the safe moves and the tables they
// prove lost) against the plain search on hundreds of tables, few enough for the sanitizers
// (the benchmark compares thousands).
#include <gtest/gtest.h>

#include <array>

#include "cards/card.h"

#include "solver/expect_agreement.h"
#include "solver/klondike/klondike_plain_model.h"
#include "solver/search/search.h"
#include "solver/seeded_deal.h"

namespace korvane::solver {
namespace {

using games::klondike::Klondike;

int Diamonds(int rank) { return cards::CardCode(cards::kDiamonds, rank); }
int Hearts(int rank) { return cards::CardCode(cards::kHearts, rank); }
int Spades(int rank) { return cards::CardCode(cards::kSpades, rank); }
int Clubs(int rank) { return cards::CardCode(cards::kClubs, rank); }

// Each base holding its suit from the ace to tops[suit]: clubs, diamonds, hearts, spades.
Klondike WithBases(const std::array<int, 4>& tops) {
  Klondike k;
  for (int base = 1; base <= 4; ++base)
    for (int r = 1; r <= tops[base - 1]; ++r)
      k.base(base).push_back(cards::CardCode(cards::Suit(base - 1), r));
  return k;
}

// Pile p holds `cards`, bottom first, the last of them face up.
void OneFaceUp(Klondike& k, int p, std::initializer_list<int> cards) {
  for (int card : cards) k.pile(p).cards.push_back(card);
  k.pile(p).face_up = 1;
}

// Clubs on their base, spades to the jack, diamonds to the ten, hearts to the ace. Pile A holds
// the queen of diamonds alone; pile C the king of spades face up over the queen of spades, the
// jack of diamonds and the two of hearts; piles B, D, E, F and G the hearts three to seven
// alone (each waits for the two; both its parents are on their base); the stock the king of
// diamonds on top of the hearts eight to king. No card fits anywhere but a red queen on the
// king of spades: the queen of hearts from the stock leaves the queen of diamonds nowhere to
// go; the queen of diamonds empties A, and a king must fill A at once. Only the king of
// spades with its run turns the cards under it up: filled with the king of diamonds or of
// hearts from the stock, C stays shut and the table is lost.
Klondike NeedsAnEmptiedPile() {
  Klondike k = WithBases({13, 10, 1, 11});
  OneFaceUp(k, 1, {Diamonds(12)});
  OneFaceUp(k, 3, {Hearts(2), Diamonds(11), Spades(12), Spades(13)});
  for (int p : {2, 4, 5, 6, 7}) OneFaceUp(k, p, {Hearts(p == 2 ? 3 : p)});
  for (int r = 13; r >= 8; --r) k.stock.push_back(Hearts(r));
  k.stock.push_back(Diamonds(13));
  return k;
}

TEST(KlondikeModel, EmptiesAPileOnlyToFillItAtOnce) {
  const Klondike deal = NeedsAnEmptiedPile();
  Search<KlondikeModel> search(SearchLimits{10000});
  const auto result = search.Run(deal);
  ASSERT_EQ(result.outcome, Outcome::kWinnable);
  ASSERT_FALSE(result.line.empty());
  const KlondikeModel::Move& first = result.line[0];
  EXPECT_TRUE(first.empties_first);
  EXPECT_EQ(first.first, games::klondike::Move::ToPile({games::klondike::From::kPile, 1}, 3));
  EXPECT_EQ(first.play, games::klondike::Move::ToPile({games::klondike::From::kPile, 3}, 1));
  EXPECT_EQ(KlondikeModel::Keys(first), "ACCA");
  // The moves on their own, as the rules and the plain search see them.
  Klondike table = deal;
  for (const auto& move : result.line) ASSERT_TRUE(KlondikeModel::Apply(table, move));
  EXPECT_TRUE(table.Won());
  EXPECT_EQ(Search<KlondikePlainModel>(SearchLimits{10000}).Run(deal).outcome,
            Outcome::kWinnable);
  // The model lists the move that empties A only with each of the three kings that can fill
  // it, besides the queen of hearts from the stock.
  int fills = 0, others = 0;
  for (const auto& move : KlondikeModel::LegalMoves(deal)) {
    if (move.empties_first) {
      ++fills;
      EXPECT_EQ(move.first, first.first);
    } else {
      ++others;
      EXPECT_EQ(KlondikeModel::Keys(move), "QXQXQXQXQXQXXC");
    }
  }
  EXPECT_EQ(fills, 3);
  EXPECT_EQ(others, 1);
}

void AcesOnTheirBases(Klondike& k) {
  for (int base = 1; base <= 4; ++base)
    k.base(base).push_back(cards::CardCode(cards::Suit(base - 1), 1));
}

// The aces on their bases and the two of clubs; the discard pile holds the three of clubs
// under the nine of hearts, the stock the two of diamonds on top of the four of clubs.
Klondike SafeCardsOutOfReach() {
  Klondike k;
  AcesOnTheirBases(k);
  k.base(1).push_back(Clubs(2));
  k.discard.push_back(Clubs(3));
  k.discard.push_back(Hearts(9));
  k.stock.push_back(Clubs(4));
  k.stock.push_back(Diamonds(2));
  return k;
}

TEST(KlondikeModel, DominatingTableHasTheSafeCardsOutOfReachOnTheirBases) {
  const Klondike table = SafeCardsOutOfReach();
  // The three of clubs and the two of diamonds go; the four of clubs, which the stock's top
  // would show next, does not: it fits, but the red bases hold one card, not two.
  Klondike better;
  AcesOnTheirBases(better);
  better.base(1).push_back(Clubs(2));
  better.base(1).push_back(Clubs(3));
  better.base(2).push_back(Diamonds(2));
  better.discard.push_back(Hearts(9));
  better.stock.push_back(Clubs(4));
  EXPECT_EQ(KlondikeModel::DominatingHash(table, KlondikeModel::Hash(table)),
            KlondikeModel::Hash(better));

  // A card that fits its base but is not safe there, within the discard pile: no such table.
  Klondike unsafe = table;
  unsafe.discard.clear();
  unsafe.discard.push_back(Clubs(4));
  unsafe.discard.push_back(Hearts(9));
  unsafe.base(1).push_back(Clubs(3));
  unsafe.stock.clear();
  EXPECT_EQ(KlondikeModel::DominatingHash(unsafe, KlondikeModel::Hash(unsafe)), 0u);
}

// The bases hold clubs and spades to the seven, diamonds to the nine, hearts to the eight.
// Pile A holds, face down, the nine of hearts, the eights of spades and clubs, the ten of
// diamonds and the nine of spades, and face up the nine of clubs; pile B the other cards face
// down under the ten of hearts. The nine of clubs must leave first and can go only onto the
// ten of hearts (the ten of diamonds and the eight of clubs lie under it), and stays there
// until it goes home, which needs that eight. Then the nine of spades has nowhere to go: its
// base needs the eight of spades, the ten of diamonds lies under it, the ten of hearts is
// covered. Every card under it stays, and the table is lost. With the ten of diamonds face up
// on pile C instead, each nine takes a ten and the table is won.
Klondike TwinsUnderOneParent(bool second_parent_free) {
  Klondike k = WithBases({7, 9, 8, 7});
  if (second_parent_free) {
    OneFaceUp(k, 1, {Hearts(9), Spades(8), Clubs(8), Spades(9), Clubs(9)});
    OneFaceUp(k, 3, {Diamonds(10)});
  } else {
    OneFaceUp(k, 1, {Hearts(9), Spades(8), Clubs(8), Diamonds(10), Spades(9), Clubs(9)});
  }
  OneFaceUp(k, 2, {Clubs(13), Clubs(12), Clubs(11), Clubs(10), Spades(13), Spades(12),
                   Spades(11), Spades(10), Diamonds(13), Diamonds(12), Diamonds(11), Hearts(13),
                   Hearts(12), Hearts(11), Hearts(10)});
  return k;
}

// A table the hopeless test cuts off, which the plain search (without the test) proves lost
// as the proof says, and its twin with the one card moved, which is won.
void ExpectLostAndWon(const Klondike& lost, const Klondike& won) {
  EXPECT_TRUE(KlondikeModel::Hopeless(lost));
  EXPECT_FALSE(KlondikeModel::Hopeless(won));
  EXPECT_EQ(Search<KlondikePlainModel>(SearchLimits{100000}).Run(lost).outcome,
            Outcome::kNotWinnable);
  EXPECT_EQ(Search<KlondikeModel>(SearchLimits{10000}).Run(won).outcome, Outcome::kWinnable);
}

TEST(KlondikeModel, HopelessWhenATwinTakesTheOnlyParent) {
  ExpectLostAndWon(TwinsUnderOneParent(false), TwinsUnderOneParent(true));
}

// Twins, each over a card the other's base needs, one on the discard pile and one in a pile.
// The bases hold clubs and spades to the six, hearts to the eight and diamonds to the ten, or
// to the nine with the ten of diamonds alone on pile F. The discard pile holds the seven of
// clubs and the eight of spades under the nine of clubs; pile B the seven of spades and the
// eight of clubs face down under the nine of spades; pile C the nine of hearts under the ten
// of hearts; pile D the jack of clubs; pile E the other cards face down under the jack of
// hearts. With the ten of diamonds home, whichever nine goes first onto the ten of hearts
// stays there until it goes home, which needs the eight under the other nine: the other can
// go only home, which needs its eight, and that its seven, under the eight the first one's
// base needs. The table is lost, in either order. With the ten of diamonds on F, each nine
// takes a ten and the table is won.
Klondike TwinsOnTheDiscardPileAndAPile(bool second_parent_free) {
  Klondike k = WithBases({6, second_parent_free ? 9 : 10, 8, 6});
  k.discard = {Clubs(7), Spades(8), Clubs(9)};
  OneFaceUp(k, 2, {Spades(7), Clubs(8), Spades(9)});
  OneFaceUp(k, 3, {Hearts(9), Hearts(10)});
  OneFaceUp(k, 4, {Clubs(11)});
  OneFaceUp(k, 5, {Clubs(13), Clubs(12), Clubs(10), Spades(13), Spades(12), Spades(11),
                   Spades(10), Diamonds(13), Diamonds(12), Diamonds(11), Hearts(13), Hearts(12),
                   Hearts(11)});
  if (second_parent_free) OneFaceUp(k, 6, {Diamonds(10)});
  return k;
}

TEST(KlondikeModel, HopelessWhenTwinsInEitherOrderShareTheOnlyParent) {
  ExpectLostAndWon(TwinsOnTheDiscardPileAndAPile(false), TwinsOnTheDiscardPileAndAPile(true));
}

// The nine of clubs lies face up over the eight of clubs on pile A, so it must leave before
// its base can take it. Spades are home and hearts to the nine; diamonds to the ten, or to the
// nine with the ten of diamonds alone on pile E. With the ten of diamonds home, the nine can go
// only onto the ten of hearts (pile C), and stays there until it goes home, which needs the
// seven of clubs. That lies face down on pile B under the queen of clubs and the jack of
// hearts, which can go only home (the queen of spades is home, the queen of clubs under it),
// after the ten of hearts: which goes home only after the nine. The table is lost. With the
// ten of diamonds on E, the nine takes it, the ten of hearts goes home and the table is won
// (pile F holds the king of hearts for the queen of clubs; pile D the other cards face down
// under the ten of clubs, each free to go home when it is turned up).
Klondike NineUnderItsOnlyParent(bool second_parent_free) {
  Klondike k = WithBases({6, second_parent_free ? 9 : 10, 9, 13});
  OneFaceUp(k, 1, {Clubs(8), Clubs(9)});
  OneFaceUp(k, 2, {Clubs(7), Clubs(12), Hearts(11)});
  OneFaceUp(k, 3, {Hearts(10)});
  OneFaceUp(k, 4, {Clubs(13), Diamonds(13), Hearts(12), Diamonds(12), Diamonds(11), Clubs(11),
                   Clubs(10)});
  OneFaceUp(k, 6, {Hearts(13)});
  if (second_parent_free) OneFaceUp(k, 5, {Diamonds(10)});
  return k;
}

TEST(KlondikeModel, HopelessWhenTheOnlyParentMustGoHomeFirst) {
  ExpectLostAndWon(NineUnderItsOnlyParent(false), NineUnderItsOnlyParent(true));
}

TEST(ReductionsAgreeWithThePlainSearch, Klondike) {
  constexpr int kTables = 200;
  ExpectAgreement(
      ReductionsAgainstPlain<KlondikeModel, KlondikePlainModel>(SeededKlondike, kTables, 3000),
      "Klondike", kTables);
}

}  // namespace
}  // namespace korvane::solver
