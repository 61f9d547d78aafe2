#include "games/klondike/klondike.h"

#include <string_view>

#include "cards/card.h"
#include "cards/deck.h"
#include "cards/draw_card.h"
#include "cards/title.h"
#include "input/game_key.h"
#include "input/mouse.h"
#include "input/sound_effects.h"
#include "screen/direct_write.h"

namespace korvane::games::klondike {
namespace {

using cards::CardContext;
using cards::DrawCard;
using cards::kCardBack;
using cards::kNoCard;
using screen::WriteText;
using screen::WriteTextSynced;

constexpr std::string_view kEsc = "\x1b";
constexpr int kSelectedAttr = 0x0F;
constexpr int kYellowAttr = 0x0E;
constexpr int kCountAttr = 0x4A, kMonoCountAttr = 0x0F;
constexpr int kCountRow = 8, kCountEndCol = 11;
constexpr int kDoneRow = 5, kDoneCol = 5;

void HideMouse(CardContext& ctx) {
  if (ctx.mouse_on) input::MouseHide(ctx);
}

// The pile a key names, 1..7, or 0.
int PileOfKey(const std::string& key) {
  return (key.size() == 1 && key[0] >= 'A' && key[0] <= 'G') ? key[0] - 'A' + 1 : 0;
}

std::string PileLetter(int pile) { return std::string(1, char('A' + pile - 1)); }

void ShowStockCount(KlondikeGame& g) {
  if (g.table.stock.empty()) return;
  const std::string count = std::to_string(g.table.stock.size());
  WriteText(g.ctx, count, kCountRow, kCountEndCol + 1 - int(count.size()),
            g.ctx.mono == 1 ? kMonoCountAttr : kCountAttr, 0);
}

void ShowStockUsedUp(CardContext& ctx) {
  DrawCard(ctx, kStockCol, kTopRow, kNoCard);
  WriteText(ctx, "Done", kDoneRow, kDoneCol, kYellowAttr, 0);
}

// The shared deck mirrors the stock: deck[1..cards_left] bottom first.
void MirrorStock(KlondikeGame& g) {
  const auto& stock = g.table.stock;
  g.ctx.cards_left = int(stock.size());
  for (std::size_t i = 0; i < stock.size(); ++i) g.ctx.deck[i + 1] = stock[i];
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
  WriteText(ctx, "[ Quit - Esc ]", 24, 2, kYellowAttr, 0);
  WriteText(ctx, "[ Help - I ]", 25, 2, 0x0F, 0);
}

bool Cancels(const Selection& sel, const std::string& key) {
  if (key == kEsc) return true;
  switch (sel.source.from) {
    case From::kStock: return false;
    case From::kDiscard: return key == "X";
    case From::kPile: return PileOfKey(key) == sel.source.pile;
  }
  return false;
}

// Places the moving card, or a tableau source's whole run, on pile n and draws it.
void PlaceOnPile(KlondikeGame& g, const Selection& sel, int n) {
  const TableauPile& dest = g.table.pile(n);
  const int col = PileCol(n);
  const int f = dest.face_down();
  const int count = CardsMovedToPile(sel);
  const std::vector<int16_t> moved = sel.source.from == From::kPile
                                         ? TopCards(g.table.pile(sel.source.pile), count)
                                         : std::vector<int16_t>{sel.moving};
  if (count >= 2) {
    if (dest.empty()) {
      DrawCard(g.ctx, col, kTableauRow, moved.front());
      DrawCard(g.ctx, col, kTableauRow + 1, moved.back());
    } else {
      DrawCard(g.ctx, col, f + 11, moved.back());
    }
  } else {
    DrawCard(g.ctx, col, dest.empty() ? kTableauRow : f + 11, sel.moving);
  }
  AddToPile(g.table, n, moved);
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
    HideMouse(ctx);
    input::PlaySound(ctx, input::sound::kMove);

    if (sel.source.from == From::kStock) {  // any key turns the card onto the discard pile
      ShowKlondikeLabels(ctx);
      DrawCard(ctx, kDiscardCol, kTopRow, sel.moving);
      g.table.discard.push_back(sel.moving);
      KlondikeRemoveFromSource(g, sel.source, 1);
      return;
    }
    if (key == "X" || key == "Q") {
      input::PlaySound(ctx, input::sound::kRefused);
      continue;
    }
    if (key == "Z") {
      if (!FitsOnBase(g.table, sel.moving)) {
        input::PlaySound(ctx, input::sound::kRefused);
        continue;
      }
      ShowKlondikeLabels(ctx);
      const int d = BaseFor(sel.moving);
      DrawCard(ctx, BaseCol(d), kTopRow, sel.moving);
      AddToBase(g.table, sel.moving);
      ++g.score;
      KlondikeRemoveFromSource(g, sel.source, 1);
      return;
    }
    if (const int n = PileOfKey(key)) {
      if (!FitsOnPile(g.table, n, TestCard(sel), sel.moving)) {
        input::PlaySound(ctx, input::sound::kRefused);
        continue;
      }
      ShowKlondikeLabels(ctx);
      PlaceOnPile(g, sel, n);
      KlondikeRemoveFromSource(g, sel.source, CardsMovedToPile(sel));
      return;
    }
    // Any other key: the selection stays.
  }
}

}  // namespace

void ShowKlondikeLabels(CardContext& ctx) {
  const int attr = ctx.colours.highlight;
  WriteText(ctx, "Deck-Q", 1, 4, attr, 0);
  WriteText(ctx, "Discard-X", 1, 13, attr, 0);
  WriteText(ctx, "Bases-Z", 1, 53, attr, 0);
  for (int p = 1; p <= kPiles; ++p)
    WriteTextSynced(ctx, PileLetter(p), 9, PileLetterCol(p), attr, 0);
}

void KlondikeRemoveFromSource(KlondikeGame& g, Source source, int count) {
  CardContext& ctx = g.ctx;
  switch (source.from) {
    case From::kStock:
      RemoveFromSource(g.table, source, 1);
      ctx.cards_left -= 1;
      if (!g.table.stock.empty())
        DrawCard(ctx, kStockCol, kTopRow, kCardBack);  // also covers the old count
      else
        ShowStockUsedUp(ctx);
      return;
    case From::kDiscard:
      RemoveFromSource(g.table, source, 1);
      DrawCard(ctx, kDiscardCol, kTopRow,
               g.table.discard.empty() ? kNoCard : g.table.discard.back());
      return;
    case From::kPile: {
      const TableauPile& pile = g.table.pile(source.pile);
      const int col = PileCol(source.pile);
      const int f = pile.face_down();
      const int u = pile.face_up;
      RemoveFromSource(g.table, source, count);
      if (count < u) {  // one card of a longer run went to a base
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
  input::Click click;
  if (!input::TakeClick(ctx, click)) return;
  const int row = click.row, col = click.column;
  if (row == 24 && col >= 2 && col <= 15) {
    key = kEsc;
  } else if (row == 25 && col >= 2 && col <= 19) {
    key = "I";
  } else if (row >= 2 && row <= 8) {
    if (col >= 2 && col <= 11) key = "Q";
    else if (col >= 13 && col <= 22) key = "X";
    else if (col >= 24) key = "Z";
  } else if (row >= 10 && row <= 25 && col >= 1 && col <= 77) {
    key = std::string(1, char(65 + (col - 1) / 11));
  }
}

void RegisterKlondikeMouse(input::InputContext& ctx) {
  input::RegisterGameMouse(ctx, kGameNumber,
                           [&ctx](std::string& key) { KlondikeMouse(ctx, key); });
}

void StartKlondike(KlondikeGame& g) {
  CardContext& ctx = g.ctx;
  g.table = Klondike{};
  g.score = 0;
  cards::ShuffleDeck(ctx);
  BuildScreen(g);
  g.table = FromDeck(std::span<const int16_t>(ctx.deck.data() + 1, ctx.cards_left));
  for (const DealtCard& d : Deal(g.table)) {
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
    if (g.table.Won()) {
      g.score = 52;
      return;
    }
    ShowStockCount(g);
    std::string key;
    input::GetGameKey(ctx, kGameNumber, key);
    HideMouse(ctx);
    input::PlaySound(ctx, input::sound::kKey);

    Selection sel;
    if (key == kEsc) return;
    if (key == "Q") {
      WriteText(ctx, "Deck-Q", 1, 4, kSelectedAttr, 0);
      if (!Select(g.table, Source{From::kStock}, sel)) return;  // the single pass is over
      DrawCard(ctx, kStockCol, kTopRow, sel.moving);
    } else if (key == "X" && Select(g.table, Source{From::kDiscard}, sel)) {
      WriteText(ctx, "Discard-X", 1, 13, kSelectedAttr, 0);
    } else if (const int p = PileOfKey(key); p && Select(g.table, Source{From::kPile, p}, sel)) {
      WriteTextSynced(ctx, key, 9, PileLetterCol(p), kSelectedAttr, 0);
    } else {
      continue;
    }
    ChooseDestination(g, sel);
  }
}

void PlayKlondike(CardContext& ctx, int& score) {
  KlondikeGame game(ctx, score);
  StartKlondike(game);
  RunKlondike(game);
}

}  // namespace korvane::games::klondike
