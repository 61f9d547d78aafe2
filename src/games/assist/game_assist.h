// The assist keys as every game plays them, through what each game tells of itself in its
// `AssistTraits<Game>` (games/<g>/<g>_assist.h):
//
//   Table, Model              the rules' table and the solver's model of the game
//   ShowTable(g)              a fresh drawing of g.table, its score, counts and marks
//   SearchState(g)            what the solver searches from: the table as it stands
//   LightStep(g, key)         lights the label of the place a key names ("A", "^A", "Z", ...)
//   ShowLabels(g)             every label at rest again
//   FinishKeys(table)         the keys that play every remaining card to the bases, once
//                             nothing is left to turn or to decide; "" before that
//   DealState(g, deal)        what the solver searches from in a deal as the game's shuffle
//                             gives it
//   SureLoss(g)               a "not winnable" that holds whatever chance does later
//
// A game with nothing left to chance after the deal takes SearchState, DealState and SureLoss
// from NoChanceTraits (games/assist/no_chance_traits.h).
//
// Each game holds an `AssistState` as `g.assist` and calls, in its loop with nothing chosen:
// TrackTable before reading a key, TakeAssistKey with it, and KeepsDeal before a key ends the
// deal. With assist off each of them does nothing.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "games/assist/assist_box.h"
#include "games/assist/assist_keys.h"
#include "games/assist/assist_options.h"
#include "games/assist/assist_search.h"
#include "games/assist/undo_history.h"
#include "games/assist/winnable_dealing.h"
#include "input/input_context.h"
#include "input/sound_effects.h"
#include "solver/game_solver.h"

namespace korvane::games::assist {

template <typename Game>
struct AssistTraits;

inline constexpr std::string_view kLostText = "This deal can no longer be won.";
inline constexpr std::string_view kNotFoundText = "No winning line was found in time.";
// Lost as the solver plays it, but a chance still to come (a redeal's shuffle) may change it.
inline constexpr std::string_view kUnsureLossText = "No sure win: redeals are by chance.";
// The hint for a move that starts with a reversal, its keys spelled out: "Hint: Ctrl+C
// reverses C, then Z", or "Hint: reverse C (Ctrl+C)" when the reversal is the whole move.
inline std::string ReversalHintText(const std::vector<std::string>& steps) {
  const std::string letter = steps.front().substr(1);
  std::string rest;
  for (std::size_t i = 1; i < steps.size(); ++i) rest += (rest.empty() ? "" : " ") + steps[i];
  if (rest.empty() || rest == letter) return "Hint: reverse " + letter + " (Ctrl+" + letter + ")";
  return "Hint: Ctrl+" + letter + " reverses " + letter + ", then " + rest;
}

// How long a hint's labels stay lit when no key comes first.
inline constexpr int kHintShownMilliseconds = 1500;

template <typename Table, typename Model>
struct AssistState {
  AssistOptions options;
  UndoHistory<Table> history;
  std::unique_ptr<AssistSearch<Model>> search;  // made on first use

  AssistSearch<Model>& Search(platform::Clock& clock) {
    if (!search) search = std::make_unique<AssistSearch<Model>>(clock);
    return *search;
  }
};

// Before each key read with nothing chosen: the table as the last key left it joins the
// history (the first call records the deal).
template <typename Game>
void TrackTable(Game& g) {
  if (g.assist.options.on) g.assist.history.Track(g.table);
}

// With assist on, a key that ends the deal asks first: true when the player plays on.
template <typename Game>
bool KeepsDeal(Game& g) {
  return g.assist.options.on && !AskGiveUp(g.ctx);
}

namespace detail {

template <typename Game>
void StepTo(Game& g, const typename AssistTraits<Game>::Table* table) {
  if (!table) {
    input::PlaySound(g.ctx, input::sound::kRefused);
    return;
  }
  g.table = *table;
  AssistTraits<Game>::ShowTable(g);
}

// Lights the hint's source and destination until a key or a click comes, or a moment passes;
// the key stays waiting for the game.
template <typename Game>
void ShowHintMove(Game& g, const std::string& keys) {
  using Traits = AssistTraits<Game>;
  const auto steps = KeySteps(keys);
  for (std::size_t i = 0; i < steps.size() && i < 2; ++i) Traits::LightStep(g, steps[i]);
  input::PlaySound(g.ctx, input::sound::kMove);
  if (!steps.empty() && steps[0].starts_with('^')) {
    // A reversal lights only its pile's letter, like a plain move from it: the keys say more.
    ShowNotice(g.ctx, ReversalHintText(steps));
    Traits::ShowLabels(g);
    return;
  }
  platform::Pc& pc = g.ctx.pc;
  pc.Present();
  const int64_t until = pc.clock.MonotonicMs() + kHintShownMilliseconds;
  for (;;) {
    const int64_t left = until - pc.clock.MonotonicMs();
    if (left <= 0 || !pc.keyboard.empty() || pc.mouse.has_pending()) break;
    pc.Pump(int(left));
  }
  Traits::ShowLabels(g);
}

template <typename Game>
void ShowHint(Game& g) {
  using Traits = AssistTraits<Game>;
  const Hint hint = g.assist.Search(g.ctx.pc.clock).Find(Traits::SearchState(g));
  switch (hint.kind) {
    case HintKind::kMove: return ShowHintMove(g, hint.keys);
    case HintKind::kLost:
      input::PlaySound(g.ctx, input::sound::kRefused);
      return ShowNotice(g.ctx, Traits::SureLoss(g) ? kLostText : kUnsureLossText);
    case HintKind::kNotFound:
      input::PlaySound(g.ctx, input::sound::kRefused);
      return ShowNotice(g.ctx, kNotFoundText);
  }
}

// The rest of the game typed for the player: the game's own loop plays each move, with its
// tones and drawing.
template <typename Game>
void Finish(Game& g) {
  const std::string keys = AssistTraits<Game>::FinishKeys(g.table);
  if (keys.empty()) {
    input::PlaySound(g.ctx, input::sound::kRefused);
    return;
  }
  // Ahead of any key typed already, which the player meant for the table after them.
  platform::KeyboardBuffer& keyboard = g.ctx.pc.keyboard;
  std::vector<std::string> typed;
  while (!keyboard.empty()) typed.push_back(keyboard.Pop());
  for (const std::string& step : KeySteps(keys)) keyboard.Push(solver::TypedBytes(step));
  for (std::string& key : typed) keyboard.Push(std::move(key));
}

}  // namespace detail

// The assist's keys, with assist on: true when `key` was one (it is used up).
template <typename Game>
bool TakeAssistKey(Game& g, const std::string& key) {
  if (!g.assist.options.on) return false;
  if (key == kUndoKey) {
    detail::StepTo(g, g.assist.history.Undo());
  } else if (key == kRedoKey) {
    detail::StepTo(g, g.assist.history.Redo());
  } else if (key == kHintKey) {
    detail::ShowHint(g);
  } else if (key == kFinishKey) {
    detail::Finish(g);
  } else {
    return false;
  }
  return true;
}

// The deal a game starts with: with winnable deals on, shuffled again (before anything is
// shown) until the solver proves one winnable in time.
template <typename Game, typename Shuffle>
auto DealFor(Game& g, Shuffle shuffle) {
  if (!g.assist.options.DealsWinnable()) return shuffle();
  return ShuffleUntilWinnable(g.assist.Search(g.ctx.pc.clock), shuffle, [&g](const auto& deal) {
           return AssistTraits<Game>::DealState(g, deal);
         }).deal;
}

}  // namespace korvane::games::assist
