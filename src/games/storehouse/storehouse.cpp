#include "games/storehouse/storehouse.h"

#include <array>
#include <string_view>

#include "cards/card.h"
#include "cards/deck.h"
#include "cards/draw_card.h"
#include "cards/title.h"
#include "games/storehouse/storehouse_assist.h"
#include "games/storehouse/storehouse_deal.h"
#include "games/storehouse/storehouse_keys.h"
#include "games/kit/game_keys.h"
#include "games/kit/game_mouse.h"
#include "games/kit/hit_map.h"
#include "games/kit/labels.h"
#include "games/kit/play_game.h"
#include "games/kit/text_spot.h"
#include "games/kit/won_game.h"
#include "input/game_key.h"
#include "input/sound_effects.h"
#include "screen/attr.h"
#include "screen/direct_write.h"

namespace korvane::games::storehouse {
namespace {

using cards::CardContext;
using cards::DrawCard;
using cards::kCardBack;
using cards::kNoCard;
using kit::kEsc;
using kit::Lit;

constexpr int kCountRow = 23, kCountCol = 10;
constexpr int kUsedUpRow = 20, kReShuffleCol = 2, kDoneCol = 4;

constexpr kit::TextSpot kQuitSpot{"[ Quit-Esc ]", 1, 1, screen::kQuitTextAttr};
constexpr kit::TextSpot kHelpSpot{"[ Help - I ]", 2, 1, screen::kHelpTextAttr};

// Tested in order. The Quit and Help places end two columns short of their texts; the piles'
// columns run on to 77, where the letter "E" names no pile.
const std::array<kit::HitRegion, 7> kHitMap = {
    kit::HitRegion{1, 1, 1, 10, std::string(kEsc)},
    kit::HitRegion{2, 2, 1, 10, "", 0, 0, kit::HitAction::kHelp},
    kit::HitRegion{10, 25, 34, 77, "", 'A', -33},
    kit::HitRegion{1, 8, 31, 80, kBasesKey},
    kit::HitRegion{7, 15, 2, 11, kStorehouseKey},
    kit::HitRegion{18, 25, 2, 11, kStockKey},
    kit::HitRegion{13, 25, 17, 26, kDiscardKey},
};

struct Label {
  std::string text;
  int row, column;
};
const Label kBasesLabel{"Bases-Z", 4, 20};
const Label kStorehouseLabel{"Storehouse-S", 15, 1};
const Label kDeckLabel{"Deck-Q", 25, 3};
const Label kDiscardLabel{"Discard-X", 25, 17};

Label SourceLabel(Source source) {
  switch (source.place) {
    case Place::kStorehouse: return kStorehouseLabel;
    case Place::kPile:
      return Label{PileKey(source.pile), kLetterRow, PileLetterCol(source.pile)};
    case Place::kStock: return kDeckLabel;
    case Place::kDiscard: return kDiscardLabel;
  }
  return kDeckLabel;
}

void WriteLabel(CardContext& ctx, const Label& label, Lit lit = Lit::kNo) {
  kit::WriteLabel(ctx, label.text, label.row, label.column, lit);
}

// The second key as the move reads it: the source's own key (by its number: "@" for the
// storehouse, the pile's letter, "E" for the stock, "F" for the discard pile), "X" for the
// discard pile and "S" for the storehouse count as Esc; and the turned stock card cannot go
// back, so Esc then counts as "Q", which lays it on the discard pile.
std::string DestinationKey(Source source, std::string key) {
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) == 63 + SourceNumber(source))
    key = kEsc;
  if ((source.place == Place::kDiscard && key == kDiscardKey) ||
      (source.place == Place::kStorehouse && key == kStorehouseKey))
    key = kEsc;
  if (source.place == Place::kStock && key == kEsc) key = kStockKey;
  return key;
}

void ShowStockCount(StorehouseGame& g) {
  if (g.table.stock.empty()) return;
  screen::WriteText(g.ctx, std::to_string(g.table.stock.size()), kCountRow, kCountCol,
                    g.ctx.mono == 1 ? screen::kMonoStockCountAttr : screen::kStockCountAttr, 0);
}

// The stock's place: a card back while it has cards; once used up blank, with "Re-Shuffle"
// while a redeal is left and "Done" after the last.
void DrawStock(StorehouseGame& g) {
  CardContext& ctx = g.ctx;
  if (!g.table.stock.empty()) {
    DrawCard(ctx, kStockCol, kStockRow, kCardBack);  // also covers the old count
    return;
  }
  DrawCard(ctx, kStockCol, kStockRow, kNoCard);
  if (g.table.redeals_left > 0)
    screen::WriteText(ctx, "Re-Shuffle", kUsedUpRow, kReShuffleCol, screen::kStockDoneAttr, 0);
  else
    screen::WriteText(ctx, "Done", kUsedUpRow, kDoneCol, screen::kStockDoneAttr, 0);
}

void DrawTopOrBlank(CardContext& ctx, int col, int row, int top) {
  DrawCard(ctx, col, row, top ? top : kNoCard);
}

// The shared deck mirrors the stock: deck[1..cards_left] bottom first.
void MirrorStock(StorehouseGame& g) {
  const auto& stock = g.table.stock;
  g.ctx.cards_left = stock.size();
  for (int i = 0; i < stock.size(); ++i) g.ctx.deck[i + 1] = int16_t(stock[i]);
}

// The screen before the cards: cleared, the title, the colours and the Quit and Help texts.
void BuildScreen(CardContext& ctx) {
  ctx.pc.bios.ClearScreen();
  cards::ShowTitle(ctx, "STOREHOUSE", 1);
  ctx.pc.bios.Color(15, 0);
  kit::WriteSpot(ctx, kQuitSpot);
  kit::WriteSpot(ctx, kHelpSpot);
}

// Draws where the card went: its base, its new place on a pile, or the discard pile.
void DrawPlaced(StorehouseGame& g, const Move& move, int card) {
  CardContext& ctx = g.ctx;
  switch (move.to) {
    case To::kBases: DrawCard(ctx, BaseCol(BaseFor(card)), kBaseRow, card); return;
    case To::kPile: {
      const Pile& pile = g.table.pile(move.to_pile);
      kit::DrawFan(ctx, PileLayout(move.to_pile), pile.cards(), pile.size() - 1);
      return;
    }
    case To::kDiscard: DrawCard(ctx, kDiscardCol, kDiscardRow, card); return;
    case To::kRedeal: return;
  }
}

// Applies a move through the rules; when it fits, draws the card's new place, redraws the
// source and puts the labels back.
bool MakeMove(StorehouseGame& g, const Move& move) {
  const int card = TopCard(g.table, move.source());
  if (!Apply(g.table, move, nullptr)) return false;
  DrawPlaced(g, move, card);
  g.score = g.table.Score();
  StorehouseRemoveFromSource(g, move.source());
  ShowStorehouseLabels(g.ctx);
  return true;
}

// The move a destination key asks for; false for a key that names no destination.
bool MoveOfKey(Source source, const std::string& key, Move& move) {
  if (key == kBasesKey) {
    move = Move::ToBases(source);
  } else if (const int p = PileOfKey(key)) {
    move = Move::ToPile(source, p);
  } else if (source.place == Place::kStock && (key == kDiscardKey || key == kStockKey)) {
    move = Move::StockToDiscard();
  } else {
    return false;
  }
  return true;
}

// The second key of a move, until the move is made or cancelled.
void ChooseDestination(StorehouseGame& g, Source source) {
  CardContext& ctx = g.ctx;
  for (;;) {
    std::string key;
    input::GetGameKey(ctx, kGameNumber, key);
    key = DestinationKey(source, key);
    if (key == kEsc) {
      ShowStorehouseLabels(ctx);
      input::PlaySound(ctx, input::sound::kKey);
      return;
    }
    kit::HideMouseIfOn(ctx);
    input::PlaySound(ctx, input::sound::kMove);
    Move move;
    if (MoveOfKey(source, key, move) && MakeMove(g, move)) return;
    input::PlaySound(ctx, input::sound::kKey);  // refused: the selection stays
  }
}

}  // namespace

void WriteStorehouseLabel(CardContext& ctx, const std::string& key, Lit lit) {
  Source source;
  if (key == kBasesKey)
    WriteLabel(ctx, kBasesLabel, lit);
  else if (SourceOfKey(key, source))
    WriteLabel(ctx, SourceLabel(source), lit);
}

void ShowStorehouseLabels(CardContext& ctx) {
  for (int p = 1; p <= kPiles; ++p) WriteLabel(ctx, SourceLabel(Source{Place::kPile, int8_t(p)}));
  for (const Label* l : {&kBasesLabel, &kStorehouseLabel, &kDeckLabel, &kDiscardLabel})
    WriteLabel(ctx, *l);
}

void StorehouseRemoveFromSource(StorehouseGame& g, Source source) {
  CardContext& ctx = g.ctx;
  switch (source.place) {
    case Place::kStorehouse:
      DrawTopOrBlank(ctx, kStorehouseCol, kStorehouseRow, TopCard(g.table, source));
      return;
    case Place::kPile:
      kit::DrawFanAfterRemoval(ctx, PileLayout(source.pile), g.table.pile(source.pile).cards());
      return;
    case Place::kStock:
      ctx.cards_left -= 1;
      DrawStock(g);
      return;
    case Place::kDiscard:
      DrawTopOrBlank(ctx, kDiscardCol, kDiscardRow, TopCard(g.table, source));
      return;
  }
}

bool StorehouseRedeal(StorehouseGame& g) {
  CardContext& ctx = g.ctx;
  if (!CanRedeal(g.table)) return false;
  // Dealing only winnable deals, the redeals follow the solver's, which proved the deal won.
  if (g.assist.options.DealsWinnable())
    ctx.pc.rng.Randomize(solver::StorehouseModel::kRedealSeed);
  else
    cards::ReseedFromClock(ctx);
  Apply(g.table, Move::Redeal(), [&ctx] { return ctx.pc.rng.Rnd(); });
  MirrorStock(g);
  return true;
}

void StorehouseMouse(input::InputContext& ctx, std::string& key) {
  kit::MapClick click;
  if (!kit::TakeMapClick(ctx, kHitMap, click) || !click.region) return;
  if (kit::ShowHelpIfClicked(ctx, click, kGameNumber)) return;
  key = click.key;
}

void StartStorehouse(StorehouseGame& g) {
  CardContext& ctx = g.ctx;
  g.table = Storehouse{};
  g.score = 4;
  const StorehouseDeal deal =
      assist::DealFor(g, [&ctx] { return ShuffleAndDeal(cards::ShufflesOf(ctx)); });
  BuildScreen(ctx);
  g.table = deal.table;
  ctx.deck = deal.deck;
  ctx.cards_left = cards::kCardsInDeck - kBases;
  for (int s = 1; s <= kBases; ++s) {
    input::PlaySound(ctx, input::sound::kLowG);
    DrawCard(ctx, BaseCol(s), kBaseRow, g.table.base(s).back());
  }
  ctx.cards_left -= kStorehouseCards;
  DrawCard(ctx, kStorehouseCol, kStorehouseRow, g.table.storehouse.back());
  for (int p = 1; p <= kPiles; ++p) {
    input::PlaySound(ctx, input::sound::kLowG);
    ctx.cards_left -= 1;
    DrawCard(ctx, PileCol(p), kTableauRow, g.table.pile(p).back());
  }
  DrawCard(ctx, kStockCol, kStockRow, kCardBack);
  ShowStorehouseLabels(ctx);
}

void ShowStorehouseTable(StorehouseGame& g) {
  CardContext& ctx = g.ctx;
  BuildScreen(ctx);
  MirrorStock(g);
  g.score = g.table.Score();
  for (int s = 1; s <= kBases; ++s)
    if (!g.table.base(s).empty()) DrawCard(ctx, BaseCol(s), kBaseRow, g.table.base(s).back());
  if (!g.table.storehouse.empty())
    DrawCard(ctx, kStorehouseCol, kStorehouseRow, g.table.storehouse.back());
  for (int p = 1; p <= kPiles; ++p) kit::DrawFan(ctx, PileLayout(p), g.table.pile(p).cards(), 0);
  DrawStock(g);
  if (!g.table.discard.empty()) DrawCard(ctx, kDiscardCol, kDiscardRow, g.table.discard.back());
  ShowStorehouseLabels(ctx);
  ShowStockCount(g);
}

void RunStorehouse(StorehouseGame& g) {
  CardContext& ctx = g.ctx;
  for (;;) {
    if (kit::ScoreIfWon(g.table, g.score)) return;
    ShowStockCount(g);
    assist::TrackTable(g);
    std::string key = kit::TakeGameKey(ctx, kGameNumber, input::sound::kKey);
    if (assist::TakeAssistKey(g, key)) continue;

    if (key == kEsc) {
      if (assist::KeepsDeal(g)) continue;
      return;
    }
    if (key == kStockKey && g.table.stock.empty()) {
      if (!StorehouseRedeal(g)) {  // the third pass is over
        if (!LegalMoves(g.table).empty() && assist::KeepsDeal(g)) continue;
        return;
      }
      DrawCard(ctx, kDiscardCol, kDiscardRow, kNoCard);
      DrawStock(g);
      continue;
    }
    Source source;
    if (!SourceOfKey(key, source) || TopCard(g.table, source) == 0) {
      input::PlaySound(ctx, input::sound::kLowA);
      continue;
    }
    WriteLabel(ctx, SourceLabel(source), Lit::kYes);
    input::PlaySound(ctx, input::sound::kKey);
    if (source.place == Place::kStock)
      DrawCard(ctx, kStockCol, kStockRow, TopCard(g.table, source));
    ChooseDestination(g, source);
  }
}

void PlayStorehouse(CardContext& ctx, int& score, const assist::AssistOptions& assist) {
  const auto mouse = [](StorehouseGame& g, std::string& key) { StorehouseMouse(g.ctx, key); };
  kit::PlayGame(ctx, score, assist, kGameNumber, mouse, StartStorehouse, RunStorehouse);
}

}  // namespace korvane::games::storehouse
