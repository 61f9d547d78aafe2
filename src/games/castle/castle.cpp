/*
 * Plays Castle on the screen, with each move made of two keys: RunCastle picks a source that holds
 * a card, then ChooseDestination reads keys until the card is placed or the choice is cancelled.
 * Mouse clicks are turned into the same key strings, so both inputs follow one path. Apply changes
 * the table first and the drawing then follows the new table. StartCastle or ShowCastleTable has
 * to come before RunCastle, which assumes that the screen already shows the table. A pile can be
 * reversed in either phase, from the keyboard or by a right click.
 */
#include "games/castle/castle.h"

#include <array>
#include <string_view>

#include "cards/card.h"
#include "cards/deck.h"
#include "cards/draw_card.h"
#include "cards/title.h"
#include "games/castle/castle_assist.h"
#include "games/castle/castle_deal.h"
#include "games/castle/castle_keys.h"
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

namespace korvane::games::castle {
namespace {

using cards::CardContext;
using cards::DrawCard;
using cards::kNoCard;
using kit::Lit;

constexpr kit::TextSpot kQuit{"[Quit-Esc]", 1, 1, screen::kQuitTextAttr};
constexpr kit::TextSpot kHelp{"[Help - I]", 2, 1, screen::kHelpTextAttr};
constexpr int kLabelRow = 4, kReserveLabelCol = 1, kBasesLabelCol = 25;

// The hit map, tested in this order. Row 8 right of column 23 belongs to the bases, so a
// click on the letters C to G there gives "Z".
const std::array<kit::HitRegion, 5>& HitMap() {
  static const std::array<kit::HitRegion, 5> map = {
      kit::SpotRegion(kQuit, std::string(kit::kEsc)),
      kit::SpotHelpRegion(kHelp),
      kit::HitRegion{1, 7, 2, 22, kReserveKey},
      kit::HitRegion{9, 25, 1, 77, "", 'A', -1},  // "A" for columns 1..11 up to "G" for 67..77
      kit::HitRegion{2, 8, 24, 80, kBasesKey},
  };
  return map;
}

void DrawPile(CardContext& ctx, const Castle& table, int pile) {
  kit::DrawFan(ctx, PileFan(pile), table.pile(pile).cards(), 0);
}

void DrawReserve(CardContext& ctx, const Castle& table) {
  // Drawing kNoCard covers the case where the reserve's last card has just been moved away and its
  // place must be redrawn.
  DrawCard(ctx, kReserveCol, kTopRow, table.reserve.empty() ? kNoCard : table.reserve.back());
}

void WriteReversalMark(CardContext& ctx, int pile) {
  screen::WriteText(ctx, "*", kLetterRow, ReversalMarkCol(pile), screen::kCastleReversalMarkAttr,
                    0);
}

// The screen before the cards: cleared, the title and the labels.
void BuildScreen(CardContext& ctx) {
  ctx.pc.bios.ClearScreen();
  cards::ShowTitle(ctx, "CASTLE", 5);
  ctx.pc.bios.Color(15, 0);
  ShowCastleLabels(ctx);
}

void WriteSpots(CardContext& ctx) {
  kit::WriteSpot(ctx, kQuit);
  kit::WriteSpot(ctx, kHelp);
}

// A key of either phase: Ctrl+A .. Ctrl+G reverses its pile the first time and counts as the
// pile's letter every time.
std::string ReadKey(CastleGame& g) {
  std::string key;
  input::GetGameKey(g.ctx, kGameNumber, key);
  if (const int p = ReversedPileOfKey(key)) {
    key = PileKey(p);
    // The result is ignored because the key counts as the pile's letter whether or not the
    // reversal was accepted.
    ReverseCastlePile(g, p);
  }
  return key;
}

// Esc or naming the source again drops the choice, so Esc in this phase does not end the game.
// Ctrl plus the source pile's own letter arrives here as the plain letter, so it cancels too,
// after any reversal ReadKey has made.
bool Cancels(int source, const std::string& key) {
  if (key == kit::kEsc) return true;
  if (source == kReserve) return key == kReserveKey;
  return PileOfKey(key) == source;
}

void Refused(CardContext& ctx) { input::PlaySound(ctx, input::sound::kRefused); }

// The second key of a move, until the card is placed or the move cancelled.
void ChooseDestination(CastleGame& g, int source) {
  CardContext& ctx = g.ctx;
  for (;;) {
    const std::string key = ReadKey(g);
    if (Cancels(source, key)) {
      ShowCastleLabels(ctx);
      input::PlaySound(ctx, input::sound::kKey);
      return;
    }
    kit::HideMouseIfOn(ctx);
    input::PlaySound(ctx, input::sound::kMove);

    if (key == kBasesKey) {
      // Read before Apply, because afterwards the source's top is a different card or there is
      // none; BaseFor and DrawCard below still need this one. Reading it on each pass also picks
      // up a reversal made since the source was chosen.
      const int card = TopCard(g.table, source);
      if (!Apply(g.table, Move::ToBase(source))) {
        // A refused move leaves the source selected and its label lit, so the player can try
        // another destination.
        Refused(ctx);
        continue;
      }
      // The score is refreshed for a base move only, since it counts cards on the bases and a move
      // between piles leaves them alone.
      g.score = g.table.Score();
      ShowCastleLabels(ctx);
      DrawCard(ctx, BaseCol(BaseFor(card)), kTopRow, card);
      CastleRemoveFromSource(g, source);
      return;
    }
    if (const int n = PileOfKey(key)) {
      if (!Apply(g.table, Move::ToPile(source, n))) {
        Refused(ctx);
        continue;
      }
      ShowCastleLabels(ctx);
      const Pile& dest = g.table.pile(n);
      // Passes the index of the card just added, 3 for a pile that has grown to four, where
      // DrawPile passes 0 for the whole fan.
      kit::DrawFan(ctx, PileFan(n), dest.cards(), dest.size() - 1);
      CastleRemoveFromSource(g, source);
      return;
    }
    // Any other key: the selection stays.
  }
}

}  // namespace

// Writing each label unlit also clears the highlight of a chosen source, which is why
// ChooseDestination calls this on a cancel and after a move.
void ShowCastleLabels(CardContext& ctx) {
  WriteCastleLabel(ctx, kReserveKey, Lit::kNo);
  WriteCastleLabel(ctx, kBasesKey, Lit::kNo);
  for (int p = 1; p <= kPiles; ++p) WriteCastleLabel(ctx, PileKey(p), Lit::kNo);
}

void WriteCastleLabel(CardContext& ctx, const std::string& key, Lit lit) {
  if (key == kReserveKey) {
    kit::WriteLabel(ctx, "Reserve-Q", kLabelRow, kReserveLabelCol, lit);
  } else if (key == kBasesKey) {
    kit::WriteLabel(ctx, "Bases-Z", kLabelRow, kBasesLabelCol, lit);
  } else if (const int p = PileOfKey(key)) {
    kit::WriteLabelSynced(ctx, key, kLetterRow, PileLetterCol(p), lit);
  }
}

bool ReverseCastlePile(CastleGame& g, int pile) {
  CardContext& ctx = g.ctx;
  // A refused reversal returns before anything is drawn, so neither the mark nor the pile on the
  // screen changes.
  if (!Apply(g.table, Move::Reverse(pile))) return false;
  kit::HideMouseIfOn(ctx);
  WriteReversalMark(ctx, pile);
  DrawPile(ctx, g.table, pile);
  // CastleMouse calls this as well as ReadKey, so it brings the pointer back itself instead of
  // leaving that to the play loop.
  if (ctx.mouse_on) input::MouseShow(ctx);
  return true;
}

// Call this after Apply: it draws the source from the table, which must already be without the
// moved card.
void CastleRemoveFromSource(CastleGame& g, int source) {
  if (source == kReserve) {
    DrawReserve(g.ctx, g.table);
    return;
  }
  kit::DrawFanAfterRemoval(g.ctx, PileFan(source), g.table.pile(source).cards());
}

void CastleMouse(CastleGame& g, std::string& key) {
  kit::MapClick click;
  // A click outside the regions, like one that opens the help, leaves `key` as it was.
  if (!kit::TakeMapClick(g.ctx, HitMap(), click) || !click.region) return;
  if (kit::ShowHelpIfClicked(g.ctx, click, kGameNumber)) return;
  key = click.key;
  // The key stays set after the reversal, so a right click also names the pile, just as Ctrl with
  // its letter does.
  if (const int p = PileOfKey(key); p && click.right) ReverseCastlePile(g, p);
}

void StartCastle(CastleGame& g) {
  CardContext& ctx = g.ctx;
  g.table = Castle{};
  g.score = 4;
  const CastleDeal deal =
      assist::DealFor(g, [&] { return ShuffleAndDeal(cards::ShufflesOf(ctx)); });
  BuildScreen(ctx);
  ctx.deck = deal.deck;
  ctx.cards_left = int(deal.order.size());
  // The table is complete before the first card appears; the loops below only show the deal,
  // taking the order from deal.order and lowering cards_left from its size to 0.
  g.table = deal.table;
  for (int d = 1; d <= kBases; ++d) {
    input::PlaySound(ctx, input::sound::kDeal);
    DrawCard(ctx, BaseCol(d), kTopRow, g.table.base(d).front());
  }
  for (const DealtCard& dealt : deal.order) {
    if (dealt.pile == kReserve) {
      input::PlaySound(ctx, input::sound::kDeal);
      DrawCard(ctx, kReserveCol, kTopRow, dealt.card);
    } else {  // the tableau is dealt without sound
      // Dealt rows count from 1, so row 1 lands on kTableauRow itself and row 3 two lines below
      // it.
      DrawCard(ctx, PileCol(dealt.pile), dealt.row + kTableauRow - 1, dealt.card);
    }
    ctx.cards_left -= 1;
  }
  WriteSpots(ctx);
}

void ShowCastleTable(CastleGame& g) {
  CardContext& ctx = g.ctx;
  BuildScreen(ctx);
  ctx.cards_left = 0;  // Castle deals the whole deck
  g.score = g.table.Score();
  // A position set up by hand may have empty or partly built bases, so each is tested and its top
  // card drawn, unlike the fresh deal, which draws the front one.
  for (int d = 1; d <= kBases; ++d)
    if (!g.table.base(d).empty()) DrawCard(ctx, BaseCol(d), kTopRow, g.table.base(d).back());
  for (int p = 1; p <= kPiles; ++p) {
    DrawPile(ctx, g.table, p);
    // BuildScreen has cleared the marks, so they are restored from the table's own record of
    // reversed piles.
    if (g.table.is_reversed(p)) WriteReversalMark(ctx, p);
  }
  if (!g.table.reserve.empty()) DrawReserve(ctx, g.table);
  WriteSpots(ctx);
}

void RunCastle(CastleGame& g) {
  CardContext& ctx = g.ctx;
  for (;;) {
    // Tested at the top of the loop so that a win is noticed before another key is read, whether a
    // typed move or an assist key led to it.
    if (kit::ScoreIfWon(g.table, g.score)) return;
    assist::TrackTable(g);
    const std::string key = ReadKey(g);
    // A reversal the key made before any move is a step of its own: the player sees it drawn.
    assist::TrackTable(g);
    kit::HideMouseIfOn(ctx);
    input::PlaySound(ctx, input::sound::kKey);
    if (assist::TakeAssistKey(g, key)) continue;

    if (key == kit::kEsc) {
      if (assist::KeepsDeal(g)) continue;
      return;
    }
    int source = -1;
    // An empty source is passed over, here and for the piles below, because ChooseDestination
    // reads the top card without checking that there is one.
    if (key == kReserveKey && HasCard(g.table, kReserve)) {
      WriteCastleLabel(ctx, key, Lit::kYes);
      source = kReserve;
    } else if (const int p = PileOfKey(key); p && HasCard(g.table, p)) {
      WriteCastleLabel(ctx, key, Lit::kYes);
      source = p;
    } else {
      continue;
    }
    ChooseDestination(g, source);
  }
}

void PlayCastle(CardContext& ctx, int& score, const assist::AssistOptions& assist) {
  kit::PlayGame(ctx, score, assist, kGameNumber, CastleMouse, StartCastle, RunCastle);
}

}  // namespace korvane::games::castle
