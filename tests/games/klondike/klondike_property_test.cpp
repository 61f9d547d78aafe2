#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cards/card.h"
#include "games/klondike/klondike_fixture.h"

namespace korvane::games::klondike {
namespace {

// Keys as a player might press them: mostly pile, stock, discard and base keys, now and then
// Esc or a key without meaning.
std::string RandomKey(std::mt19937& rng) {
  static const std::string kKeys = "QQQQXXXZZZAABBCCDDEEFFGG";
  const int n = std::uniform_int_distribution<int>(0, 99)(rng);
  if (n < 1) return kEsc;
  if (n < 5) return std::string(1, "H1 +"[n - 1]);
  return std::string(1, kKeys[std::size_t(n) % kKeys.size()]);
}

// Plays a game through the key reader as game 1's mouse handler does: half the keys at random,
// half aimed at a move that fits (found with the rules from the table and the lit label), so
// that long games with many kinds of moves come about. After its keys it presses Esc.
struct Player {
  KlondikeGame& game;
  testing::TestPc& t;
  std::mt19937& rng;
  int keys_left = 0;
  std::string typed{};

  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
  }

  // The source whose label is lit, if one is.
  bool Selected(Source& source) const {
    source = Source{From::kStock};
    if (t.Attr(1, 4) == 0x0F) return true;
    source = Source{From::kDiscard};
    if (t.Attr(1, 13) == 0x0F) return true;
    for (int p = 1; p <= kPiles; ++p) {
      source = Source{From::kPile, p};
      if (t.Attr(9, PileLetterCol(p)) == 0x0F) return true;
    }
    return false;
  }

  std::vector<std::string> FittingDestinations(const Selection& sel) const {
    std::vector<std::string> keys;
    if (FitsOnBase(game.table, sel.moving)) keys.push_back("Z");
    for (int n = 1; n <= kPiles; ++n)
      if (!(sel.source == Source{From::kPile, n}) &&
          FitsOnPile(game.table, n, TestCard(sel), sel.moving))
        keys.push_back(std::string(1, char('A' + n - 1)));
    return keys;
  }

  std::string AimedKey() {
    Source source;
    Selection sel;
    if (Selected(source)) {
      if (source.from == From::kStock) return "X";
      Select(game.table, source, sel);
      const std::vector<std::string> keys = FittingDestinations(sel);
      return keys.empty() ? kEsc : Pick(keys);
    }
    std::vector<std::string> sources;
    if (!game.table.stock.empty()) sources.push_back("Q");
    if (Select(game.table, Source{From::kDiscard}, sel) && !FittingDestinations(sel).empty())
      sources.push_back("X");
    for (int p = 1; p <= kPiles; ++p)
      if (Select(game.table, Source{From::kPile, p}, sel) && !FittingDestinations(sel).empty())
        sources.push_back(std::string(1, char('A' + p - 1)));
    return sources.empty() ? kEsc : Pick(sources);
  }

  void operator()(std::string& key) {
    if (!key.empty()) return;
    if (keys_left-- <= 0) {
      key = kEsc;
    } else {
      key = std::bernoulli_distribution(0.5)(rng) ? RandomKey(rng) : AimedKey();
    }
    typed += key == kEsc ? "^" : key;
  }
};

// Every face-up run is built down in alternating colours.
std::string RunsAreBuiltDown(const Klondike& k) {
  for (int p = 1; p <= kPiles; ++p) {
    const TableauPile& pile = k.pile(p);
    if (pile.empty() != (pile.face_up == 0)) return "pile " + std::to_string(p) + " face-up count";
    for (int i = pile.size() - pile.face_up + 1; i < pile.size(); ++i) {
      const int above = pile.cards[i - 1], below = pile.cards[i];
      if (cards::Rank(above) - cards::Rank(below) != 1 || !cards::DifferentColours(above, below))
        return "pile " + std::to_string(p) + " run";
    }
  }
  return "";
}

// The stock's place and "Deck-Q" may rightly differ from a fresh screen at the end ("Q" then
// Esc leaves the turned card; "Q" on a used-up stock ends with the label lit): rows 1..8 go.
std::string WithoutTopRows(const std::string& page) {
  std::istringstream in(page);
  std::string out, line;
  for (int i = 0; std::getline(in, line); ++i)
    if (i % 25 >= 8) out += line + "\n";
  return out;
}

using KlondikeProperty = KlondikeFixture;

TEST_F(KlondikeProperty, RandomKeysOnRandomDealsKeepEveryCardOnceAndTheScore) {
  ctx.sound_on = 0;
  t.console.idle_limit = 1 << 30;  // every key comes from the player, none from the script
  std::mt19937 rng(20240611);
  Player player{game, t, rng};
  ctx.game_mouse[kGameNumber] = [&player](std::string& key) { player(key); };
  testing::TestPc render;
  int scored = 0, turned_up = 0;
  for (int game_no = 0; game_no < 2000; ++game_no) {
    SCOPED_TRACE(game_no);
    player.keys_left = std::uniform_int_distribution<int>(10, 120)(rng);
    player.typed.clear();
    StartKlondike(game);
    RunKlondike(game);
    const std::string& keys = player.typed;

    ASSERT_EQ(CardsOnceEach(game.table), "") << keys;
    ASSERT_EQ(score, game.table.Score()) << keys;
    ASSERT_EQ(RunsAreBuiltDown(game.table), "") << keys;
    ASSERT_EQ(ctx.cards_left, int(game.table.stock.size()));
    for (int i = 0; i < ctx.cards_left; ++i) ASSERT_EQ(ctx.deck[i + 1], game.table.stock[i]);
    ASSERT_EQ(Differences(WithoutTopRows(VisiblePage(t.pc->video)),
                          WithoutTopRows(RenderedScreen(render, game.table))),
              "")
        << keys;
    // Rows 2..8 right of the stock: the discard pile and the bases.
    for (int row = 2; row <= 8; ++row)
      ASSERT_EQ(t.Text(row, 13, 79), render.Text(row, 13, 79)) << keys;
    if (score > 0) ++scored;
    int face_up = 0;  // seven after the deal
    for (const TableauPile& p : game.table.piles) face_up += p.face_up;
    if (face_up > 7) ++turned_up;
  }
  // The games did play: most put cards on the bases and built runs on the piles.
  EXPECT_GT(scored, 1000);
  EXPECT_GT(turned_up, 1000);
}

}  // namespace
}  // namespace korvane::games::klondike
