#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/audio/alsa_sink.h"
#include "host/audio/null_sink.h"
#include "support/recording_sink.h"
#include "host/audio/square_wave.h"
#include "host/audio/tone_output.h"
#include "pc/clock.h"
#include "pc/music_player.h"

namespace korvane::platform {
namespace {

using Note = RecordingSink::Note;

// A 1/64 note at tempo 120: 2 s / 64 = 31250 us, of which 7/8 sound.
constexpr Note Sixty4th(int hz) { return Note{hz, 27343, 3907}; }

struct MusicPlayerTest : ::testing::Test {
  VirtualClock clock;
  RecordingSink* sink = nullptr;
  std::unique_ptr<MusicPlayer> player;
  void SetUp() override {
    auto recording = std::make_unique<RecordingSink>(&clock);
    sink = recording.get();
    player = std::make_unique<MusicPlayer>(std::move(recording));
  }
};

TEST_F(MusicPlayerTest, TheGamesEffectsInWholeHertzAndSixtyFourthNotes) {
  struct Case {
    std::string music;
    std::vector<Note> notes;
  } cases[] = {
      {"L64A", {Sixty4th(1760)}},
      {"L64G", {Sixty4th(1568)}},
      {"L64GL64D", {Sixty4th(1568), Sixty4th(1175)}},
      {"L64<<G>>", {Sixty4th(392)}},
      {"<<L64B>>", {Sixty4th(494)}},
      {"<<L64G>>", {Sixty4th(392)}},
      {"<<L64A>>", {Sixty4th(440)}},
      {"L64CEF", {Sixty4th(1047), Sixty4th(1319), Sixty4th(1397)}},
      {"L64<<<<C>>>>", {Sixty4th(65)}},  // octave 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    sink->Clear();
    const int64_t before = clock.slept_microseconds();
    player->Play(c.music);
    EXPECT_EQ(sink->notes(), c.notes);
    // Foreground play: the call lasts as long as its notes.
    EXPECT_EQ(clock.slept_microseconds() - before, 31250 * int64_t(c.notes.size()));
    EXPECT_EQ(player->octave(), 4);
    EXPECT_EQ(sink->idles(), 1);  // the sink hears once that the text is over
  }
}

TEST_F(MusicPlayerTest, StateLastsFromOneTextToTheNext) {
  // At start-up: octave 4, quarter notes (0.5 s at tempo 120).
  player->Play("A");
  EXPECT_EQ(sink->notes().back(), (Note{1760, 437500, 62500}));
  // The octave comes back between texts, so the low G is followed by a high A.
  player->Play("L64<<G>>");
  player->Play("L64A");
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{1760, 392, 1760}));
  // The length set by one text holds for the next.
  player->Play("L8");
  EXPECT_EQ(sink->idles(), 3);  // a text without notes is no pause in sound
  player->Play("G");
  EXPECT_EQ(sink->notes().back(), (Note{1568, 218750, 31250}));
  // "<" and ">" stop at octaves 0 and 6.
  player->Play("L64<<<<<<<<A>>>>A>>>>>>A");
  EXPECT_EQ(sink->Pitches(), (std::vector<int>{1760, 392, 1760, 1568, 110, 1760, 7040}));
  EXPECT_EQ(player->octave(), 6);
}

TEST_F(MusicPlayerTest, LengthsOutsideOneToSixtyFourAreIgnored) {
  player->Play("L64L0AL65AL99999A");
  for (const Note& n : sink->notes()) EXPECT_EQ(n.sound_us + n.silence_us, 31250);
  player->Play("L1A");
  EXPECT_EQ(sink->notes().back().sound_us + sink->notes().back().silence_us, 2000000);
}

// Cycles per second of a recorded square wave, from its first and last rising edges.
double MeasuredHz(const std::vector<int16_t>& samples, std::size_t from, std::size_t to,
                  int rate) {
  std::vector<std::size_t> rising;
  for (std::size_t i = from + 1; i < to; ++i)
    if (samples[i - 1] < 0 && samples[i] > 0) rising.push_back(i);
  if (rising.size() < 2) return 0;
  return double(rising.size() - 1) * rate / double(rising.back() - rising.front());
}

TEST(MusicSinks, TheSquareWaveHasTheNotesFrequency) {
  for (const auto& [music, hz] : std::vector<std::pair<std::string, int>>{
           {"L64A", 1760}, {"L64G", 1568}, {"L64<<G>>", 392}, {"<<L64B>>", 494}, {"L16C", 1047}}) {
    SCOPED_TRACE(music);
    auto recording = std::make_unique<RecordingSink>(nullptr, kSampleRate);
    RecordingSink& sink = *recording;
    MusicPlayer player(std::move(recording));
    player.Play(music);
    const Note note = sink.notes().at(0);
    const std::size_t sound = std::size_t(FramesFor(note.sound_us, kSampleRate));
    ASSERT_EQ(sink.samples().size(),
              sound + std::size_t(FramesFor(note.silence_us, kSampleRate)));
    EXPECT_NEAR(MeasuredHz(sink.samples(), 0, sound, kSampleRate), hz, hz * 0.003);
    // Full swing while it sounds, silence after.
    int16_t low = 0, high = 0;
    for (std::size_t i = 0; i < sound; ++i) {
      low = std::min(low, sink.samples()[i]);
      high = std::max(high, sink.samples()[i]);
    }
    EXPECT_EQ(high, kSquareAmplitude);
    EXPECT_EQ(low, -kSquareAmplitude);
    for (std::size_t i = sound; i < sink.samples().size(); ++i) ASSERT_EQ(sink.samples()[i], 0);
  }
}

TEST(MusicSinks, WithoutADeviceTheNotesKeepTheirTime) {
  VirtualClock clock;
  NullSink sink(clock);
  sink.Tone(1760, 27343, 3907);
  EXPECT_EQ(clock.slept_microseconds(), 31250);
  // Queued notes follow one another; a note queued after a pause starts when it is queued.
  sink.Queue(1760, 27343, 3907);
  sink.Queue(1760, 27343, 3907);
  EXPECT_EQ(sink.NotesEnd(), 31250 + 62500);
  clock.Advance(100000);
  sink.Queue(1760, 27343, 3907);
  EXPECT_EQ(sink.NotesEnd(), 131250 + 31250);
  sink.AwaitPlayed(sink.NotesEnd());
  EXPECT_EQ(clock.MonotonicMicroseconds(), 162500);

  // The program's player falls back to silence with the same timing, and ALSA says nothing:
  // a text leaves its notes' time to pass while the screen is drawn, and the next text waits
  // until they have.
  for (const char* setting : {"none", "korvane-no-such-device"}) {
    SCOPED_TRACE(setting);
    VirtualClock run_clock;
    setenv("KORVANE_AUDIO", setting, 1);
    ::testing::internal::CaptureStderr();
    std::unique_ptr<TonePlayer> player = OpenTonePlayer(run_clock);
    player->Play("L64GL64D");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run_clock.slept_microseconds(), 0);
    player->Play("L64G");
    EXPECT_EQ(run_clock.slept_microseconds(), 62500);
    unsetenv("KORVANE_AUDIO");
  }
}

TEST(MusicSinks, AlsaReturnsWhenTheNoteHasSounded) {
  SystemClock clock;
  ::testing::internal::CaptureStderr();
  std::unique_ptr<AlsaSink> sink = AlsaSink::Open(clock, "null");
  const std::string alsa_said = ::testing::internal::GetCapturedStderr();
  if (!sink) GTEST_SKIP() << "ALSA's null device is not available here";
  EXPECT_EQ(alsa_said, "");
  for (int i = 0; i < 3; ++i) {
    const int64_t start = clock.MonotonicMs();
    sink->Tone(1568, 27343, 3907);
    const int64_t took = clock.MonotonicMs() - start;
    EXPECT_GE(took, 25);
    EXPECT_LT(took, 1000);  // not the whole buffer's length, with room for a loaded machine
    // What is left queued is at most the note's silence and the feeder's lead.
    EXPECT_LE(sink->QueuedMicroseconds(), 30000);
  }
}

}  // namespace
}  // namespace korvane::platform
