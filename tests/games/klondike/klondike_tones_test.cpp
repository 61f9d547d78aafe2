// Klondike's tones on a sink that queues as a sound device does, against a sink that plays
// each note as it is given (as the tones have always been heard): the same notes and samples,
// the same screens, the same pace of the deal, but each screen shown while its tone sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "games/klondike/klondike_fixture.h"
#include "host/audio/null_sink.h"
#include "support/recording_sink.h"
#include "host/audio/square_wave.h"
#include "pc/music_player.h"

namespace korvane::games::klondike {
namespace {

constexpr int64_t kNoteUs = 31250;  // a 1/64 note
constexpr int64_t kPauseUs = 200000;  // between a player's keys

struct ToneRun {
  explicit ToneRun(bool queueing) {
    t.ctx->emblem = testing::kTestEmblem;
    constexpr int kRate = platform::kSampleRate;
    auto recording = queueing ? platform::RecordingSink::Queueing(t.clock, kRate)
                              : std::make_unique<platform::RecordingSink>(&t.clock, kRate);
    sink = recording.get();
    t.pc->AttachTones(std::make_unique<platform::MusicPlayer>(std::move(recording)));
    t.console.on_present = [this](const platform::Frame& frame) {
      presents.push_back(Present{t.clock.slept_microseconds(), frame});
    };
  }

  struct Present {
    int64_t at_us;
    platform::Frame frame;
  };
  // What the console showed when the game asked for a key, the notes and presents by then,
  // and when the key came.
  struct Step {
    platform::Frame frame;
    std::size_t notes;
    std::size_t presents;
    int64_t key_at_us;
  };
  // When the screen of step s was first shown after the key before it: at once when the key
  // changed nothing on it.
  int64_t ShownAtUs(std::size_t s) const {
    const Step& key = steps[s - 1];
    if (key.presents > 0 && presents[key.presents - 1].frame == steps[s].frame)
      return key.key_at_us;
    for (std::size_t i = key.presents; i < steps[s].presents; ++i)
      if (presents[i].frame == steps[s].frame) return presents[i].at_us;
    return -1;
  }
  // Each key read alone, after `pause_us` of the player's time; the screen is noted first.
  void Type(std::string_view keys, int64_t pause_us) {
    for (char c : keys) {
      t.console.QueueAction([this, pause_us] {
        t.clock.Advance(pause_us);
        steps.push_back(Step{t.console.last_frame(), sink->notes().size(), presents.size(),
                             t.clock.slept_microseconds()});
      });
      t.console.QueueKey(std::string(1, c));
    }
  }
  void PlaySample(std::string_view first_keys, std::string_view at_once_keys) {
    game.table = SampleTable();
    ShowKlondikeTable(game);
    sink->Clear();
    Type(first_keys, kPauseUs);
    Type(at_once_keys, 0);
    RunKlondike(game);
  }

  testing::TestPc t;
  int score = -1;
  KlondikeGame game{*t.ctx, score};
  platform::RecordingSink* sink = nullptr;
  std::vector<Present> presents;
  std::vector<Step> steps;
};

// Pile B chosen, X refused, Esc; X then B moves; Q and Z turn the stock's card; then typed
// at once (the later keys' tones wait their turn): pile C chosen, X refused, Esc, Esc ends.
constexpr std::string_view kPausedKeys = "BX\x1bXBQZ";
constexpr std::string_view kAtOnceKeys = "CX\x1b\x1b";

TEST(KlondikeTones, MovesSoundAsBeforeAndEachScreenShowsBeforeItsKeyToneEnds) {
  ToneRun before(false), now(true);
  before.PlaySample(kPausedKeys, kAtOnceKeys);
  now.PlaySample(kPausedKeys, kAtOnceKeys);

  EXPECT_EQ(now.sink->notes(), before.sink->notes());
  EXPECT_EQ(now.sink->samples(), before.sink->samples());
  ASSERT_EQ(now.steps.size(), kPausedKeys.size() + kAtOnceKeys.size());
  ASSERT_EQ(now.steps.size(), before.steps.size());
  // The notes queue behind one another: none starts before the one before it has ended.
  for (std::size_t i = 1; i < now.sink->notes().size(); ++i)
    EXPECT_GE(now.sink->starts_us()[i], now.sink->starts_us()[i - 1] + kNoteUs) << i;

  int late_before = 0;
  for (std::size_t s = 1; s < now.steps.size(); ++s) {
    SCOPED_TRACE("the screen after key " + std::to_string(s));
    // The same screen as before, presented while the key's own tone (its first note) sounds.
    EXPECT_TRUE(now.steps[s].frame == before.steps[s].frame);
    const std::size_t key_tone = now.steps[s - 1].notes;
    ASSERT_LT(key_tone, now.sink->notes().size());
    const int64_t tone_end = now.sink->starts_us()[key_tone] + kNoteUs;
    const int64_t shown = now.ShownAtUs(s);
    EXPECT_GE(shown, 0);
    EXPECT_LT(shown, tone_end);
    if (before.ShownAtUs(s) >= before.steps[s - 1].key_at_us + kNoteUs) ++late_before;
  }
  // Before, a key that chose or moved a card showed its screen only once its tone was over.
  EXPECT_GE(late_before, 4);
}

// Card k of the deal as the console shows it when the tones of card k + 1 are handed over.
std::vector<int> CardsShownAtEachDealTone(ToneRun& run, std::vector<int64_t>& at_us) {
  std::vector<int> shown;
  run.sink->on_tone = [&](const platform::RecordingSink::Note& n) {
    if (n.hz != M) return;
    int drawn = 0;  // a dealt card's top-left cell is a back's corner or its rank
    for (int p = 1; p <= 7; ++p) {
      for (int i = 1; i <= p; ++i) {
        const uint8_t ch = run.t.console.last_frame().cells[(i + 8) * 80 + PileCol(p) - 1].ch;
        if (ch != ' ' && ch != 0xB3 && ch != 0xC0) ++drawn;
      }
    }
    shown.push_back(drawn);
    at_us.push_back(run.t.clock.slept_microseconds());
  };
  StartKlondike(run.game);
  run.sink->on_tone = nullptr;
  return shown;
}

TEST(KlondikeTones, TheDealSoundsAsBeforeAndIsShownCardByCardAtTheTonesPace) {
  ToneRun before(false), now(true);
  std::vector<int64_t> before_at, now_at;
  const std::vector<int> before_shown = CardsShownAtEachDealTone(before, before_at);
  const std::vector<int> now_shown = CardsShownAtEachDealTone(now, now_at);

  EXPECT_EQ(now.sink->notes(), before.sink->notes());
  EXPECT_EQ(now.sink->samples(), before.sink->samples());
  ASSERT_EQ(now.sink->notes().size(), 56u);
  std::vector<int> one_by_one(28);
  for (int k = 0; k < 28; ++k) one_by_one[std::size_t(k)] = k;
  EXPECT_EQ(now_shown, one_by_one);  // one more card on the screen at every card's tones
  EXPECT_EQ(before_shown, one_by_one);

  ASSERT_EQ(now_at.size(), 28u);
  for (std::size_t k = 1; k < 28; ++k) {
    SCOPED_TRACE("card " + std::to_string(k));
    // The deal's pace is the tones': as before, a card each two notes, back to back.
    EXPECT_EQ(now.sink->starts_us()[2 * k], now.sink->starts_us()[2 * k - 2] + 2 * kNoteUs);
    if (k >= 2) {
      EXPECT_EQ(now_at[k] - now_at[k - 1], before_at[k] - before_at[k - 1]);
    }
    // Card k shows while its own tones sound, one card's tones ahead of before.
    EXPECT_LT(now_at[k], now.sink->starts_us()[2 * k - 2] + 2 * kNoteUs);
    EXPECT_GT(now_at[k], before_at[k] - 2 * kNoteUs - 1);
  }
}

}  // namespace
}  // namespace korvane::games::klondike
