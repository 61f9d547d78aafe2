/*
 * Plays one game of Calculation on the screen: a first key picks the stock or a discard pile, a
 * second one places its top card. RunCalculation reads the first key and PlaceCardInHand the
 * second. Moves go through Apply on g.table first, and the drawing then follows from the changed
 * table. The shared context's deck and cards_left are kept in step with the stock. Mouse clicks
 * are turned into the same keys, so both inputs share one path.
 */
#include "games/calculation/calculation.h"

#include <array>
#include <string_view>

#include "cards/card.h"
#include "cards/deck.h"
#include "cards/draw_card.h"
#include "cards/title.h"
#include "games/assist/game_assist.h"
#include "games/calculation/calculation_assist.h"
#include "games/calculation/calculation_deal.h"
#include "games/calculation/calculation_keys.h"
#include "games/kit/game_keys.h"
#include "games/kit/game_mouse.h"
#include "games/kit/hit_map.h"
#include "games/kit/labels.h"
#include "games/kit/play_game.h"
#include "games/kit/text_spot.h"
#include "games/kit/won_game.h"
#include "input/game_key.h"
#include "input/mouse.h"
#include "input/sound_effects.h"
#include "screen/attr.h"
#include "screen/direct_write.h"

namespace korvane::games::calculation {
namespace {

using cards::CardContext;
using cards::DrawCard;
using cards::kCardBack;
using cards::kNoCard;
using kit::Lit;
using screen::WriteText;

constexpr int kCountRow = 22, kCountCol = 8;
constexpr int kDoneRow = 18, kDoneCol = 4;
constexpr int kDeckLabelRow = 24, kDeckLabelCol = 3;

constexpr std::string_view kDeckLabel = "Deck-Q";
// Foundation k counts up in steps of k and starts over past 13: pile Z runs 4, 8, 12 (Q), then 16
// - 13 = 3.
constexpr std::string_view kRuleTexts[kFoundations] = {
    "Pile W - A,2,3,4,5,6,7,8,9,10,J,Q,K.",
    "Pile X - 2,4,6,8,10,Q,A,3,5,7,9,J,K.",
    "Pile Y - 3,6,9,Q,2,5,8,J,A,4,7,10,K.",
    "Pile Z - 4,8,Q,3,7,J,2,6,10,A,5,9,K.",
};
constexpr int kRuleFirstRow = 11;

constexpr kit::TextSpot kQuitSpot{"[ Quit-Esc ]", 17, 21, screen::kQuitTextAttr};
constexpr kit::TextSpot kHelpSpot{"[ Help - I ]", 19, 21, screen::kCalculationHelpTextAttr};

// Tested in order, the first match wins. The discard piles' columns reach the screen's right
// edge but for the title: columns 77..79 give "D", a key with no effect; column 44 of the
// foundations' rows gives "[" likewise.
constexpr int kPilesRegion = 3;
// A click at column 60 gives 60 div 11 = 5, and 5 + 61 = 66 is "B"; at column 25 of the
// foundations' rows, 2 + 87 = 89 is "Y". kPilesRegion is an index into this array, so it must
// change with the order of the entries.
const std::array<kit::HitRegion, 5> kHitMap = {
    kit::SpotRegion(kQuitSpot, std::string(kit::kEsc)),
    kit::SpotHelpRegion(kHelpSpot),
    kit::HitRegion{17, 24, 2, 11, kStockKey},  // the stock, "Done" and "Deck-Q"
    kit::HitRegion{1, 25, 45, 79, "", 61},   // "A", "B", "C" by column div 11
    kit::HitRegion{2, 9, 2, 49, "", 87},     // "W".."Z" by column div 11
};

// " A", " 2" .. " 9", "10", " J", " Q", " K".
std::string RankLabel(int rank) {
  const std::string text = cards::RankText(rank);  // a club of that rank names it
  return text.size() == 1 ? " " + text : text;
}

// Every card may change its place in the fan, so the whole pile is redrawn from index 0. An empty
// pile has nothing to draw.
void ReversePile(CalculationGame& g, int p) {
  Apply(g.table, Reverse(p));
  const DiscardPile& pile = g.table.pile(p);
  if (!pile.empty()) kit::DrawFan(g.ctx, PileLayout(p), pile.cards(), 0);
}

// Ctrl+A .. Ctrl+C reverse their pile and then count as its letter.
std::string ReverseOnCtrl(CalculationGame& g, const std::string& key) {
  const int p = ReversedPileOfKey(key);
  if (!p) return key;
  ReversePile(g, p);
  // The caller goes on as if the plain letter had been typed: as a first key Ctrl+B reverses B and
  // picks it, and with a stock card in hand it reverses B and puts the card there.
  return PileKey(p);
}

void ShowStockState(CalculationGame& g) {
  if (!g.table.stock.empty()) {
    WriteText(g.ctx, std::to_string(g.table.stock.size()), kCountRow, kCountCol,
              g.ctx.mono == 1 ? screen::kMonoStockCountAttr : screen::kStockCountAttr, 0);
  } else {
    WriteText(g.ctx, "Done", kDoneRow, kDoneCol, screen::kStockDoneAttr, 0);
  }
}

// The shared deck mirrors the stock: deck[1..cards_left] bottom first.
void MirrorStock(CalculationGame& g) {
  // Needed when g.table was replaced as a whole, since deck and cards_left would still describe
  // the earlier stock. Entries above cards_left are left as they were.
  const Stock& stock = g.table.stock;
  g.ctx.cards_left = stock.size();
  for (int i = 0; i < stock.size(); ++i) g.ctx.deck[i + 1] = int16_t(stock[i]);
}

void ClearTableScreen(CardContext& ctx) {
  ctx.pc.bios.ClearScreen();
  cards::ShowTitle(ctx, "CALCULATION", 1);
  ctx.pc.bios.Color(15, 0);
}

// What a game's screen holds besides the foundations and the discard piles.
void ShowFixedParts(CalculationGame& g) {
  CardContext& ctx = g.ctx;
  for (int k = 0; k < kFoundations; ++k)
    WriteText(ctx, kRuleTexts[k], kRuleFirstRow + k, 1, screen::kCalculationRuleAttr, 0);
  DrawCard(ctx, kStockCol, kStockRow, g.table.stock.empty() ? kNoCard : kCardBack);
  kit::WriteSpot(ctx, kQuitSpot);
  kit::WriteSpot(ctx, kHelpSpot);
  ShowCalculationLabels(ctx, g.table);
}

// The second key of a move, until the card in hand is placed or, from a pile, put back.
void PlaceCardInHand(CalculationGame& g, int source) {
  CardContext& ctx = g.ctx;
  for (;;) {
    std::string key =
        ReverseOnCtrl(g, kit::TakeGameKey(g.ctx, kGameNumber, input::sound::kMove));
    // Through a string: GCC 12 warns falsely (-Wrestrict) on assigning the string_view here.
    if (source != kStock && PileOfKey(key) == source) key = std::string(kit::kEsc);
    if (source == kStock && key == kit::kEsc) key = PileKey(1);  // a turned card cannot go back

    // Only a card from a pile gets here: its own letter was turned into Esc above, while Esc for a
    // stock card became pile 1's letter.
    if (key == kit::kEsc) {
      ShowCalculationLabels(ctx, g.table);
      input::PlaySound(ctx, input::sound::kKey);
      return;
    }
    if (const int k = FoundationOfKey(key)) {
      // Read before Apply, which takes the card off its source; afterwards TopCard would give the
      // one beneath.
      const int card = TopCard(g.table, source);
      if (!Apply(g.table, ToFoundation(source, k))) {
        input::PlaySound(ctx, input::sound::kRefused);
        continue;
      }
      g.score = g.table.Score();
      DrawCard(ctx, FoundationCol(k), kFoundationRow, card);
      CalculationRemoveFromSource(g, source);
      ShowCalculationLabels(ctx, g.table);
      return;
    }
    // Apply changes the table, so it stands last: it is tried only for a pile's letter with a
    // stock card in hand.
    if (const int p = PileOfKey(key); p && source == kStock && Apply(g.table, ToPile(p))) {
      ShowCalculationLabels(ctx, g.table);
      const DiscardPile& pile = g.table.pile(p);
      // Only the new card is drawn: in a pile that now holds five, it starts at index 4.
      kit::DrawFan(ctx, PileLayout(p), pile.cards(), pile.size() - 1);
      CalculationRemoveFromSource(g, kStock);
      return;
    }
    // Any other key, another pile's letter for a card from a pile included: the card stays.
  }
}

}  // namespace

void ShowNextRanks(CardContext& ctx, const Calculation& table) {
  for (int k = 1; k <= kFoundations; ++k) {
    // Rank 0 means the foundation is complete. "Done" then starts at the foundation's own column,
    // seven before the rank, to cover the "Next -" label too.
    if (const int rank = NextRank(table, k))
      WriteText(ctx, RankLabel(rank), kNextRow, FoundationCol(k) + 7, screen::kCalculationRuleAttr,
                0);
    else
      WriteText(ctx, "   Done   ", kNextRow, FoundationCol(k), screen::kCalculationDoneAttr, 0);
  }
}

// Writing every label at rest is also what puts out the ones LightPlaceOfKey lit, after a move or
// an Esc.
void ShowCalculationLabels(CardContext& ctx, const Calculation& table) {
  kit::WriteLabel(ctx, "    W          X          Y          Z", kFoundationLetterRow, 1);
  kit::WriteLabel(ctx, "Next -     Next -     Next -     Next -", kNextRow, 1);
  kit::WriteLabel(ctx, "Discard Piles", 1, 55);
  for (int p = 1; p <= kPiles; ++p)
    kit::WriteLabel(ctx, PileKey(p), kPileLetterRow, PileLetterCol(p));
  kit::WriteLabel(ctx, kDeckLabel, kDeckLabelRow, kDeckLabelCol);
  // Must come last: the row of "Next -" labels has blanks where the ranks stand and would wipe
  // them.
  ShowNextRanks(ctx, table);
}

void LightPlaceOfKey(CardContext& ctx, const std::string& key) {
  if (key == kStockKey) {
    kit::WriteLabel(ctx, kDeckLabel, kDeckLabelRow, kDeckLabelCol, Lit::kYes);
  } else if (const int p = PileOfKey(key)) {
    kit::WriteLabel(ctx, key, kPileLetterRow, PileLetterCol(p), Lit::kYes);
  } else if (const int k = FoundationOfKey(key)) {
    kit::WriteLabel(ctx, key, kFoundationLetterRow, FoundationLetterCol(k), Lit::kYes);
  }
}

// Call it after Apply: it redraws the source from the table as it is without the card.
void CalculationRemoveFromSource(CalculationGame& g, int source) {
  if (source == kStock) {
    g.ctx.cards_left = g.table.stock.size();
    // A fresh back also covers the old count.
    DrawCard(g.ctx, kStockCol, kStockRow, g.table.stock.empty() ? kNoCard : kCardBack);
    return;
  }
  kit::DrawFanAfterRemoval(g.ctx, PileLayout(source), g.table.pile(source).cards());
}

void CalculationMouse(CalculationGame& g, std::string& key) {
  kit::MapClick click;
  // On each early return `key` keeps the value the caller gave it.
  if (!kit::TakeMapClick(g.ctx, kHitMap, click) || !click.region) return;
  if (kit::ShowHelpIfClicked(g.ctx, click, kGameNumber)) return;
  // A right click reverses the pile and then counts as its letter, like Ctrl with that letter.
  // PileOfKey leaves out the "D" of columns 77..79.
  if (click.right && click.region == &kHitMap[kPilesRegion]) {
    if (const int p = PileOfKey(click.key)) {
      kit::HideMouseIfOn(g.ctx);
      ReversePile(g, p);
      if (g.ctx.mouse_on) input::MouseShow(g.ctx);
    }
  }
  key = click.key;
}

void StartCalculation(CalculationGame& g) {
  CardContext& ctx = g.ctx;
  g.table = Calculation{};
  g.score = kStartingScore;
  // Dealt before the screen is cleared, as DealFor may shuffle and search many times. Only the
  // deal it settles on reaches ctx.deck and g.table.
  const CalculationDeal deal =
      assist::DealFor(g, [&ctx] { return ShuffleAndDeal(cards::ShufflesOf(ctx)); });
  ClearTableScreen(ctx);
  ctx.deck = deal.deck;
  g.table = deal.table;
  ctx.cards_left = g.table.stock.size();
  for (int k = 1; k <= kFoundations; ++k) {
    input::PlaySound(ctx, input::sound::kMove);
    // There is no test for an empty foundation here, so the deal must already have put a card on
    // each.
    DrawCard(ctx, FoundationCol(k), kFoundationRow, g.table.foundation(k).back());
  }
  ShowFixedParts(g);
}

// Rebuilds the whole screen and the score from g.table alone, so it fits a table from any point of
// the game, discard piles and empty foundations included.
void ShowCalculationTable(CalculationGame& g) {
  CardContext& ctx = g.ctx;
  ClearTableScreen(ctx);
  MirrorStock(g);
  g.score = g.table.Score();
  for (int k = 1; k <= kFoundations; ++k)
    if (!g.table.foundation(k).empty())
      DrawCard(ctx, FoundationCol(k), kFoundationRow, g.table.foundation(k).back());
  for (int p = 1; p <= kPiles; ++p) kit::DrawFan(ctx, PileLayout(p), g.table.pile(p).cards(), 0);
  ShowFixedParts(g);
  ShowStockState(g);
}

void RunCalculation(CalculationGame& g) {
  CardContext& ctx = g.ctx;
  for (;;) {
    if (kit::ScoreIfWon(g.table, g.score)) return;
    ShowStockState(g);
    // Tracked once per pass, so a reversal and the placing that follows it are undone as one step.
    // After an undo the table equals the current one and nothing is added.
    assist::TrackTable(g);
    const std::string key = kit::TakeGameKey(g.ctx, kGameNumber, input::sound::kKey);
    if (assist::TakeAssistKey(g, key)) continue;
    if (key == kit::kEsc) {
      if (assist::KeepsDeal(g)) continue;
      return;
    }
    const std::string taken = ReverseOnCtrl(g, key);

    int source = kStock;
    if (taken == kStockKey) {
      if (!HasCard(g.table, kStock)) {  // the single pass is over
        // With no legal move left the game ends without a question, since there is nothing to give
        // up.
        if (!LegalMoves(g.table).empty() && assist::KeepsDeal(g)) continue;
        return;
      }
      LightPlaceOfKey(ctx, taken);
      // The card is only shown: it stays on the stock in g.table until PlaceCardInHand places it.
      DrawCard(ctx, kStockCol, kStockRow, TopCard(g.table, kStock));
    } else if (const int p = PileOfKey(taken); p && HasCard(g.table, p)) {
      source = p;
      LightPlaceOfKey(ctx, taken);
    } else {
      // The letter of an empty pile ends up here too, like any key that picks nothing.
      continue;
    }
    PlaceCardInHand(g, source);
  }
}

void PlayCalculation(CardContext& ctx, int& score, const assist::AssistOptions& assist) {
  kit::PlayGame(ctx, score, assist, kGameNumber, CalculationMouse, StartCalculation, RunCalculation);
}

}  // namespace korvane::games::calculation
