/*
 * Plays one sound effect with sound off and then on, against a console and clock owned by the test
 * PC. A recording sink stands in for the speaker, and its hook samples the console's last frame as
 * each tone begins, which ties the order of drawing to the order of sound.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "input/sound_effects.h"
#include "host/audio/null_sink.h"
#include "support/recording_sink.h"
#include "pc/music_player.h"
#include "screen/direct_write.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

TEST(SoundEffects, PlayOnlyWhileSoundIsOnAndShowTheScreenFirst) {
  testing::TestPc t;
  auto recording = std::make_unique<platform::RecordingSink>(&t.clock);
  // Taken before the unique_ptr is moved into the player: the move hands over ownership but leaves
  // the object where it is.
  platform::RecordingSink& sink = *recording;
  std::vector<uint8_t> seen;  // the cell at (1,1) as the console showed it when each tone began
  t.pc->AttachTones(std::make_unique<platform::MusicPlayer>(std::move(recording)));
  sink.on_tone = [&](const platform::RecordingSink::Note&) {
    seen.push_back(t.console.last_frame().cells[0].ch);
  };

  t.ctx->sound_on = 0;
  screen::WriteText(*t.ctx, "a", 1, 1, 0x07, 0);
  input::PlaySound(*t.ctx, input::sound::kDeal);
  EXPECT_TRUE(sink.notes().empty());
  EXPECT_EQ(t.clock.slept_microseconds(), 0);  // no delay at all

  t.ctx->sound_on = 1;
  screen::WriteText(*t.ctx, "b", 1, 1, 0x07, 0);
  input::PlaySound(*t.ctx, input::sound::kDeal);
  EXPECT_EQ(sink.Pitches(), (std::vector<int>{1568, 1175}));
  EXPECT_EQ(t.clock.slept_microseconds(), 62500);
  EXPECT_EQ(seen, (std::vector<uint8_t>{'b', 'b'}));
}

}  // namespace
}  // namespace korvane
