#include "games/klondike/klondike.h"

#include <array>
#include <string_view>

#include "cards/card.h"
#include "cards/deck.h"
#include "cards/draw_card.h"
#include "cards/title.h"
#include "games/klondike/klondike_assist.h"
#include "games/klondike/klondike_deal.h"
#include "games/klondike/klondike_keys.h"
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

namespace korvane::games::klondike {
namespace {

using cards::CardContext;
using cards::DrawCard;
using cards::kCardBack;
using cards::kNoCard;
using kit::kEsc;
using kit::Lit;

constexpr int kCountRow = 8, kCountEndCol = 11;
constexpr int kDoneRow = 5, kDoneCol = 5;
constexpr int kLetterRow = 9;

constexpr kit::TextSpot kQuitSpot{"[ Quit - Esc ]", 24, 2, screen::kQuitTextAttr};
constexpr kit::TextSpot kHelpSpot{"[ Help - I ]", 25, 2, screen::kHelpTextAttr};

// Tested in order: Quit, Help (and beyond it), the stock, the discard pile, the bases, and
// the piles by column.
const std::array<kit::HitRegion, 6> kHitMap = {
    kit::SpotRegion(kQuitSpot, std::string(kEsc)),
    kit::SpotRegion(kHelpSpot, "I", 6),
    kit::HitRegion{2, 8, 2, 11, kStockKey},
    kit::HitRegion{2, 8, 13, 22, kDiscardKey},
    kit::HitRegion{2, 8, 24, 80, kBasesKey},
    kit::HitRegion{10, 25, 1, 77, "", 'A', -1},
};

void ShowStockCount(KlondikeGame& g) {
  if (g.table.stock.empty()) return;
  const std::string count = std::to_string(g.table.stock.size());
  screen::WriteText(g.ctx, count, kCountRow, kCountEndCol + 1 - int(count.size()),
                    g.ctx.mono == 1 ? screen::kMonoStockCountAttr : screen::kStockCountAttr, 0);
}

void ShowStockUsedUp(CardContext& ctx) {
  DrawCard(ctx, kStockCol, kTopRow, kNoCard);
  screen::WriteText(ctx, "Done", kDoneRow, kDoneCol, screen::kStockDoneAttr, 0);
}

// The shared deck mirrors the stock: deck[1..cards_left] bottom first.
void MirrorStock(KlondikeGame& g) {
  const auto& stock = g.table.stock;
  g.ctx.cards_left = stock.size();
  for (int i = 0; i < stock.size(); ++i) g.ctx.deck[i + 1] = int16_t(stock[i]);
}

// A pile as its layout shows it: the face-down backs fanned one row apart, then the first
// face-up card and, for two or more, the last one a row lower.
void DrawPile(CardContext& ctx, const TableauPile& pile, int p) {
  const int col = PileCol(p);
  const int f = pile.face_down();
  for (int i = 0; i < f; ++i) DrawCard(ctx, col, kTableauRow + i, kCardBack);
  if (pile.face_up >= 1) DrawCard(ctx, col, kTableauRow + f, pile.first_face_up());
  if (pile.face_up >= 2) DrawCard(ctx, col, kTableauRow + f + 1, pile.last());
}

// The screen before the cards: cleared, labels, title and the Quit and Help texts.
void BuildScreen(KlondikeGame& g) {
  CardContext& ctx = g.ctx;
  ctx.pc.bios.ClearScreen();
  ctx.pc.bios.Color(15, 0);
  DrawCard(ctx, kStockCol, kTopRow, kCardBack);
  ShowKlondikeLabels(ctx);
  cards::ShowTitle(ctx, "KLONDIKE", 3);
  kit::WriteSpot(ctx, kQuitSpot);
  kit::WriteSpot(ctx, kHelpSpot);
}

bool Cancels(const Selection& sel, const std::string& key) {
  if (key == kEsc) return true;
  switch (sel.source.from) {
    case From::kStock: return false;
    case From::kDiscard: return key == kDiscardKey;
    case From::kPile: return PileOfKey(key) == sel.source.pile;
  }
  return false;
}

// Draws what a move put on pile n: the moving card, or a tableau source's run (its first
// card shows only when the pile was empty).
void DrawPlacedOnPile(KlondikeGame& g, const Klondike& before, int n) {
  const TableauPile& dest = before.pile(n);
  const TableauPile& placed = g.table.pile(n);
  const int col = PileCol(n);
  if (dest.empty()) {
    DrawCard(g.ctx, col, kTableauRow, placed.first_face_up());
    if (placed.face_up >= 2) DrawCard(g.ctx, col, kTableauRow + 1, placed.last());
  } else {
    DrawCard(g.ctx, col, dest.face_down() + 11, placed.last());
  }
}

// Applies a move through the rules; on success the labels go back and the source is redrawn
// after `draw_placed` has drawn the destination.
template <typename DrawPlaced>
bool MakeMove(KlondikeGame& g, const Move& move, DrawPlaced draw_placed) {
  const Klondike before = g.table;
  if (!Apply(g.table, move)) return false;
  ShowKlondikeLabels(g.ctx);
  draw_placed(before);
  g.score = g.table.Score();
  KlondikeRemoveFromSource(g, before, move.source());
  return true;
}

// The second key of a move, until the move is made or cancelled.
void ChooseDestination(KlondikeGame& g, const Selection& sel) {
  CardContext& ctx = g.ctx;
  for (;;) {
    std::string key;
    input::GetGameKey(ctx, kGameNumber, key);
    if (Cancels(sel, key)) {
      ShowKlondikeLabels(ctx);
      input::PlaySound(ctx, input::sound::kKey);
      return;
    }
    kit::HideMouseIfOn(ctx);
    input::PlaySound(ctx, input::sound::kMove);

    if (sel.source.from == From::kStock) {  // any key turns the card onto the discard pile
      MakeMove(g, Move::StockToDiscard(),
               [&](const Klondike&) { DrawCard(ctx, kDiscardCol, kTopRow, sel.moving); });
      return;
    }
    if (key == kDiscardKey || key == kStockKey) {
      input::PlaySound(ctx, input::sound::kRefused);
      continue;
    }
    bool fitted = true;
    if (key == kBasesKey) {
      fitted = MakeMove(g, Move::ToBases(sel.source), [&](const Klondike&) {
        DrawCard(ctx, BaseCol(BaseFor(sel.moving)), kTopRow, sel.moving);
      });
    } else if (const int n = PileOfKey(key)) {
      fitted = MakeMove(g, Move::ToPile(sel.source, n),
                        [&](const Klondike& before) { DrawPlacedOnPile(g, before, n); });
    } else {
      continue;  // any other key: the selection stays
    }
    if (fitted) return;
    input::PlaySound(ctx, input::sound::kRefused);
  }
}

}  // namespace

void ShowKlondikeLabels(CardContext& ctx) {
  for (const char* key : {kStockKey, kDiscardKey, kBasesKey})
    WriteKlondikeLabel(ctx, key, Lit::kNo);
  for (int p = 1; p <= kPiles; ++p) WriteKlondikeLabel(ctx, PileKey(p), Lit::kNo);
}

void WriteKlondikeLabel(CardContext& ctx, const std::string& key, Lit lit) {
  if (key == kStockKey) return kit::WriteLabel(ctx, "Deck-Q", 1, 4, lit);
  if (key == kDiscardKey) return kit::WriteLabel(ctx, "Discard-X", 1, 13, lit);
  if (key == kBasesKey) return kit::WriteLabel(ctx, "Bases-Z", 1, 53, lit);
  if (const int p = PileOfKey(key))
    kit::WriteLabelSynced(ctx, key, kLetterRow, PileLetterCol(p), lit);
}

void KlondikeRemoveFromSource(KlondikeGame& g, const Klondike& before, Source source) {
  CardContext& ctx = g.ctx;
  switch (source.from) {
    case From::kStock:
      g.ctx.cards_left -= 1;
      if (!g.table.stock.empty())
        DrawCard(ctx, kStockCol, kTopRow, kCardBack);  // also covers the old count
      else
        ShowStockUsedUp(ctx);
      return;
    case From::kDiscard:
      DrawCard(ctx, kDiscardCol, kTopRow,
               g.table.discard.empty() ? kNoCard : g.table.discard.back());
      return;
    case From::kPile: {
      const TableauPile& old = before.pile(source.pile);
      const TableauPile& pile = g.table.pile(source.pile);
      const int col = PileCol(source.pile);
      const int f = old.face_down();
      const int u = old.face_up;
      if (pile.face_down() == f && !pile.empty()) {  // one card of a longer run went to a base
        if (u == 2) {
          DrawCard(ctx, col, f + 11, kNoCard);
          DrawCard(ctx, col, f + 10, pile.last());
        } else {
          DrawCard(ctx, col, f + 11, pile.last());
        }
        return;
      }
      // The whole face-up run left.
      DrawCard(ctx, col, f + 10, kNoCard);
      if (u >= 2) DrawCard(ctx, col, f + 11, kNoCard);
      if (f > 0) DrawCard(ctx, col, f + 9, pile.last());  // turned up by the rules
      return;
    }
  }
}

void KlondikeMouse(input::InputContext& ctx, std::string& key) {
  kit::MapClick click;
  if (kit::TakeMapClick(ctx, kHitMap, click) && click.region) key = click.key;
}

void StartKlondike(KlondikeGame& g) {
  CardContext& ctx = g.ctx;
  g.table = Klondike{};
  g.score = 0;
  const KlondikeDeal deal =
      assist::DealFor(g, [&] { return ShuffleAndDeal(cards::ShufflesOf(ctx)); });
  ctx.deck = deal.deck;
  ctx.cards_left = cards::kCardsInDeck;
  BuildScreen(g);
  g.table = deal.table;
  for (const DealtCard& d : deal.order) {
    input::PlaySound(ctx, input::sound::kDeal);
    DrawCard(ctx, PileCol(d.pile), d.row + 9, d.face_up ? d.card : kCardBack);
    ctx.cards_left -= 1;
  }
}

void ShowKlondikeTable(KlondikeGame& g) {
  CardContext& ctx = g.ctx;
  BuildScreen(g);
  MirrorStock(g);
  g.score = g.table.Score();
  if (g.table.stock.empty()) ShowStockUsedUp(ctx);
  if (!g.table.discard.empty()) DrawCard(ctx, kDiscardCol, kTopRow, g.table.discard.back());
  for (int d = 1; d <= kBases; ++d)
    if (!g.table.base(d).empty()) DrawCard(ctx, BaseCol(d), kTopRow, g.table.base(d).back());
  for (int p = 1; p <= kPiles; ++p) DrawPile(ctx, g.table.pile(p), p);
  ShowStockCount(g);
}

void RunKlondike(KlondikeGame& g) {
  CardContext& ctx = g.ctx;
  for (;;) {
    if (kit::ScoreIfWon(g.table, g.score)) return;
    ShowStockCount(g);
    assist::TrackTable(g);
    std::string key = kit::TakeGameKey(ctx, kGameNumber, input::sound::kKey);
    if (assist::TakeAssistKey(g, key)) continue;

    Selection sel;
    if (key == kEsc) {
      if (assist::KeepsDeal(g)) continue;
      return;
    }
    if (key == kStockKey) {
      WriteKlondikeLabel(ctx, key, Lit::kYes);
      if (!Select(g.table, Source{From::kStock}, sel)) {  // the single pass is over
        // A deal with moves left is not given up by a slip.
        if (!LegalMoves(g.table).empty() && assist::KeepsDeal(g)) {
          ShowKlondikeLabels(ctx);
          continue;
        }
        return;
      }
      DrawCard(ctx, kStockCol, kTopRow, sel.moving);
    } else if (key == kDiscardKey && Select(g.table, Source{From::kDiscard}, sel)) {
      WriteKlondikeLabel(ctx, key, Lit::kYes);
    } else if (const int p = PileOfKey(key); p && Select(g.table, Source{From::kPile, p}, sel)) {
      WriteKlondikeLabel(ctx, key, Lit::kYes);
    } else {
      continue;
    }
    ChooseDestination(g, sel);
  }
}

void PlayKlondike(CardContext& ctx, int& score, const assist::AssistOptions& assist) {
  const auto mouse = [](KlondikeGame& g, std::string& key) { KlondikeMouse(g.ctx, key); };
  kit::PlayGame(ctx, score, assist, kGameNumber, mouse, StartKlondike, RunKlondike);
}

}  // namespace korvane::games::klondike
