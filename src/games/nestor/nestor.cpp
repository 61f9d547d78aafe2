#include "games/nestor/nestor.h"

#include <array>
#include <string_view>

#include "cards/card.h"
#include "cards/deck.h"
#include "cards/draw_card.h"
#include "cards/title.h"
#include "games/kit/fanned_pile.h"
#include "games/nestor/nestor_assist.h"
#include "games/nestor/nestor_deal.h"
#include "games/nestor/nestor_keys.h"
#include "games/kit/game_keys.h"
#include "games/kit/game_mouse.h"
#include "games/kit/hit_map.h"
#include "games/kit/labels.h"
#include "games/kit/play_game.h"
#include "games/kit/text_spot.h"
#include "input/game_key.h"
#include "input/mouse.h"
#include "input/sound_effects.h"
#include "screen/attr.h"
#include "screen/direct_write.h"

namespace korvane::games::nestor {
namespace {

using cards::CardContext;
using cards::DrawCard;
using cards::kNoCard;
using kit::kEsc;
using kit::Lit;

constexpr std::string_view kDealTone = input::sound::kMove;   // each place of the deal
constexpr std::string_view kNoPairTone = input::sound::kLowB;  // a partner of another rank

constexpr kit::TextSpot kQuitSpot{"[Quit-Esc]", 19, 70, screen::kQuitTextAttr};
constexpr kit::TextSpot kHelpSpot{"[Help - I]", 21, 70, screen::kHelpTextAttr};

// Tested in order: Help, Quit (each to the last column), the columns, the reserve cards.
constexpr int kColumnsRegion = 2;
const std::array<kit::HitRegion, 6> kHitMap = {
    kit::SpotHelpRegion(kHelpSpot, 1),
    kit::SpotRegion(kQuitSpot, std::string(kEsc), 1),
    kit::HitRegion{1, 15, 1, 77, "", 'A', -1},
    kit::HitRegion{16, 25, 10, 19, PlaceKey(Place::Reserve(1))},
    kit::HitRegion{16, 25, 32, 41, PlaceKey(Place::Reserve(2))},
    kit::HitRegion{16, 25, 54, 63, PlaceKey(Place::Reserve(3))},
};

// Column c fanned from row 3; seven cards, the most it ever holds, end at row 15.
kit::FanLayout ColumnLayout(int c) {
  return kit::FanLayout{ColumnCol(c), kColumnTopRow, kColumnTopRow + kColumnRoom - 1};
}

void WriteReversedMark(CardContext& ctx, int c) {
  screen::WriteText(ctx, "*", kLetterRow, ReversedMarkCol(c), screen::kNestorReversalMarkAttr, 0);
}

void DrawReserve(CardContext& ctx, const Nestor& table, int r) {
  const ReservePlace& place = table.reserve(r);
  DrawCard(ctx, ReserveCol(r), kReserveRow, place.empty() ? kNoCard : place.back());
}

// The screen a deal starts on: cleared, the title, and white on black for what follows.
void BuildScreen(CardContext& ctx) {
  ctx.pc.bios.ClearScreen();
  cards::ShowTitle(ctx, "NESTOR", 5);
  ctx.pc.bios.Color(15, 0);
}

// What follows the cards: the Quit and Help texts and the letters.
void WriteTexts(CardContext& ctx) {
  kit::WriteSpot(ctx, kQuitSpot);
  kit::WriteSpot(ctx, kHelpSpot);
  ShowNestorLabels(ctx);
}

// Ctrl+A .. Ctrl+G reverse their column if it has not been reversed, and then stand for its
// letter either way.
void ReverseOnCtrlLetter(NestorGame& g, std::string& key) {
  if (const int c = ReversedColumnOfKey(key)) {
    ReverseNestorColumn(g, c);
    key = PlaceKey(Place::Column(c));
  }
}

// Removes the pair through the rules and redraws both places; false when the ranks differ.
bool MakePair(NestorGame& g, const Place& source, const Place& partner) {
  if (!Apply(g.table, Move::Pair(source, partner))) return false;
  NestorRemoveFromSource(g, partner);
  NestorRemoveFromSource(g, source);
  ShowNestorLabels(g.ctx);
  g.score = g.table.Score();
  return true;
}

// The second card of a pair, until the pair is made or the choice cancelled.
void ChoosePartner(NestorGame& g, const Place& source) {
  CardContext& ctx = g.ctx;
  for (;;) {
    std::string key;
    input::GetGameKey(ctx, kGameNumber, key);
    ReverseOnCtrlLetter(g, key);
    if (key == kEsc || key == PlaceKey(source)) {  // the source's own letter cancels like Esc
      ShowNestorLabels(ctx);
      input::PlaySound(ctx, input::sound::kKey);
      return;
    }
    kit::HideMouseIfOn(ctx);
    input::PlaySound(ctx, input::sound::kMove);
    Place partner;
    if (!PlaceOfKey(key, partner) || CardAt(g.table, partner) == 0) continue;
    if (MakePair(g, source, partner)) return;
    input::PlaySound(ctx, kNoPairTone);
  }
}

}  // namespace

void WriteNestorPlaceLabel(CardContext& ctx, const Place& place, Lit lit) {
  if (place.kind == PlaceKind::kColumn)
    kit::WriteLabel(ctx, PlaceKey(place), kLetterRow, ColumnLetterCol(place.index), lit);
  else
    kit::WriteLabel(ctx, PlaceKey(place), kReserveLetterRow, ReserveLetterCol(place.index), lit);
}

void ShowNestorLabels(CardContext& ctx) {
  for (int c = 1; c <= kColumns; ++c) WriteNestorPlaceLabel(ctx, Place::Column(c), Lit::kNo);
  for (int r = 1; r <= kReserves; ++r) WriteNestorPlaceLabel(ctx, Place::Reserve(r), Lit::kNo);
}

bool ReverseNestorColumn(NestorGame& g, int c) {
  if (!Apply(g.table, Move::Reverse(c))) return false;
  CardContext& ctx = g.ctx;
  WriteReversedMark(ctx, c);
  kit::HideMouseIfOn(ctx);
  kit::DrawFan(ctx, ColumnLayout(c), g.table.column(c).cards(), 0);
  if (ctx.mouse_on) input::MouseShow(ctx);
  return true;
}

void NestorRemoveFromSource(NestorGame& g, const Place& place) {
  if (place.kind == PlaceKind::kColumn)
    kit::DrawFanAfterRemoval(g.ctx, ColumnLayout(place.index), g.table.column(place.index).cards());
  else
    DrawReserve(g.ctx, g.table, place.index);
}

void NestorMouse(NestorGame& g, std::string& key) {
  CardContext& ctx = g.ctx;
  kit::MapClick click;
  if (!kit::TakeMapClick(ctx, kHitMap, click)) return;
  ctx.right_button = click.right ? 1 : 0;
  if (!click.region) return;
  if (kit::ShowHelpIfClicked(ctx, click, kGameNumber)) return;
  if (click.region == &kHitMap[kColumnsRegion] && click.right)
    ReverseNestorColumn(g, ColumnOfKey(click.key));
  key = click.key;
}

void StartNestor(NestorGame& g) {
  CardContext& ctx = g.ctx;
  g.table = Nestor{};
  g.score = 0;
  g.assist.history = {};  // undo reaches back to this deal, never into the one before
  const NestorDeal deal =
      assist::DealFor(g, [&ctx] { return ShuffleAndDeal(cards::ShufflesOf(ctx)); });
  ctx.deck = deal.deck;
  ctx.cards_left = deal.cards_left;
  // The deal as it happened: each place looked at sounds its tone; the fifth conflict throws
  // the cards shown so far away with the screen.
  BuildScreen(ctx);
  for (const DealStep& step : deal.steps) {
    input::PlaySound(ctx, kDealTone);
    if (step.restarted()) {
      BuildScreen(ctx);
      continue;
    }
    DrawCard(ctx, ColumnCol(step.column), step.position + 2, step.card);
  }
  g.table = deal.table;
  for (int r = 1; r <= kReserves; ++r) DrawReserve(ctx, g.table, r);
  WriteTexts(ctx);
}

void ShowNestorTable(NestorGame& g) {
  CardContext& ctx = g.ctx;
  BuildScreen(ctx);
  g.score = g.table.Score();
  for (int c = 1; c <= kColumns; ++c) {
    kit::DrawFan(ctx, ColumnLayout(c), g.table.column(c).cards(), 0);
    if (g.table.reversed[c - 1]) WriteReversedMark(ctx, c);
  }
  for (int r = 1; r <= kReserves; ++r)
    if (!g.table.reserve(r).empty()) DrawReserve(ctx, g.table, r);
  WriteTexts(ctx);
}

void RunNestor(NestorGame& g) {
  CardContext& ctx = g.ctx;
  for (;;) {
    if (g.table.Won()) {
      g.score = g.table.Score();
      return;
    }
    assist::TrackTable(g);
    std::string key = kit::TakeGameKey(ctx, kGameNumber, input::sound::kKey);
    if (assist::TakeAssistKey(g, key)) continue;
    ReverseOnCtrlLetter(g, key);
    if (key == kEsc) {
      if (assist::KeepsDeal(g)) continue;
      return;
    }
    Place source;
    if (!PlaceOfKey(key, source) || CardAt(g.table, source) == 0) continue;
    WriteNestorPlaceLabel(ctx, source, Lit::kYes);
    ChoosePartner(g, source);
  }
}

void PlayNestor(CardContext& ctx, int& score, const assist::AssistOptions& assist) {
  kit::PlayGame(ctx, score, assist, kGameNumber, NestorMouse, StartNestor, RunNestor);
}

}  // namespace korvane::games::nestor
