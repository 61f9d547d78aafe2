// The ALSA sink at rest: with nothing queued its stream is stopped and the feeder thread does
// not wake; the next note starts the stream again and is written whole behind one period of
// silence.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "host/audio/alsa_sink.h"
#include "host/audio/square_wave.h"
#include "pc/clock.h"
#include "support/fake_pcm.h"

namespace korvane::platform {
namespace {

using testing::FakePcm;
using namespace std::chrono_literals;

// Longer than the feeder's longest timed wait, twice over: a feeder that only naps is seen.
constexpr auto kQuietWindow = 250ms;
constexpr auto kDeadline = 5s;

struct Note {
  int hz;
  int64_t sound_us, silence_us;
};

std::vector<int16_t> SquareWave(const Note& n) {
  std::vector<int16_t> wave;
  AppendSquareWave(wave, n.hz, FramesFor(n.sound_us, kSampleRate), kSampleRate);
  return wave;
}

// The stretches of sound in a stream, each with the silence before it.
struct Sound {
  int64_t silence_before = 0;
  std::vector<int16_t> frames;
};
std::vector<Sound> Sounds(const std::vector<int16_t>& stream) {
  std::vector<Sound> out;
  int64_t silence = 0;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    if (stream[i] == 0) {
      ++silence;
      continue;
    }
    if (i == 0 || stream[i - 1] == 0) out.push_back(Sound{silence, {}});
    out.back().frames.push_back(stream[i]);
    silence = 0;
  }
  return out;
}

// What a start of the stream must hold: one period of silence, the notes back to back, then
// only the feeder's silence.
void ExpectWrittenWhole(const std::vector<int16_t>& written, const std::vector<Note>& notes) {
  std::vector<int16_t> expected;
  AppendSilence(expected, FakePcm::kPeriodFrames);
  for (const Note& n : notes) {
    const std::vector<int16_t> wave = SquareWave(n);
    expected.insert(expected.end(), wave.begin(), wave.end());
    AppendSilence(expected, FramesFor(n.silence_us, kSampleRate));
  }
  ASSERT_GE(written.size(), expected.size());
  EXPECT_EQ(std::vector<int16_t>(written.begin(), written.begin() + expected.size()), expected);
  for (std::size_t i = expected.size(); i < written.size(); ++i)
    ASSERT_EQ(written[i], 0) << "frame " << i << " after the notes";
}

// No call reaches the stream for the window: the feeder sleeps without a timeout.
void ExpectNoCallsForAWhile(FakePcm& pcm) {
  const int64_t before = pcm.calls();
  std::this_thread::sleep_for(kQuietWindow);
  EXPECT_EQ(pcm.calls(), before);
}

TEST(AlsaRest, TheFeederSleepsWhileNothingIsQueued) {
  FakePcm pcm;
  SystemClock clock;
  std::unique_ptr<AlsaSink> sink = AlsaSink::Open(clock, "fake", pcm.library());
  ASSERT_TRUE(sink);
  {
    SCOPED_TRACE("before the first note");
    ExpectNoCallsForAWhile(pcm);
  }
  sink->Queue(1568, 27343, 3907);
  ASSERT_TRUE(pcm.AwaitDrops(1, kDeadline)) << "the stream was never stopped";
  // Stopped only once the note had played: nothing cut, so no click.
  EXPECT_EQ(pcm.sound_dropped(), 0);
  {
    SCOPED_TRACE("once the note has played");
    ExpectNoCallsForAWhile(pcm);
  }
}

TEST(AlsaRest, TheFirstNoteAfterARestIsWrittenWhole) {
  struct Case {
    const char* what;
    std::vector<Note> before;  // played, and the stream stopped, first
    std::vector<Note> notes;   // queued at once on the resting stream
  } cases[] = {
      {"the run's first note", {}, {{1760, 27343, 3907}}},
      {"a key's tone after the last one's", {{1568, 27343, 3907}}, {{1760, 27343, 3907}}},
      // The second note comes while the first sounds: the stream runs on, no second start.
      {"a text of two notes after a rest",
       {{392, 27343, 3907}},
       {{1568, 300000, 3907}, {1175, 27343, 3907}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePcm pcm;
    SystemClock clock;
    std::unique_ptr<AlsaSink> sink = AlsaSink::Open(clock, "fake", pcm.library());
    ASSERT_TRUE(sink);
    int64_t stops = 0;
    if (!c.before.empty()) {
      for (const Note& n : c.before) sink->Queue(n.hz, n.sound_us, n.silence_us);
      ASSERT_TRUE(pcm.AwaitDrops(++stops, kDeadline));
    }
    for (const Note& n : c.notes) sink->Queue(n.hz, n.sound_us, n.silence_us);
    ASSERT_TRUE(pcm.AwaitDrops(++stops, kDeadline)) << "the stream was never stopped";
    ExpectWrittenWhole(pcm.FramesSinceStart(), c.notes);
    EXPECT_EQ(pcm.drops(), stops);
    EXPECT_EQ(pcm.sound_dropped(), 0);
    EXPECT_EQ(pcm.refused_writes(), 0);  // never written while stopped
  }
}

TEST(AlsaRest, ADeviceThatTakesTheNotesAtOnceRunsOnWhileTheySound) {
  // As ALSA's null device: everything written counts as played at once. Its buffer takes the
  // first note whole, so that the feeder's first look has none of it left to hand over.
  FakePcm pcm(FakePcm::Pace::kAtOnce, kSampleRate);
  SystemClock clock;
  std::unique_ptr<AlsaSink> sink = AlsaSink::Open(clock, "fake", pcm.library());
  ASSERT_TRUE(sink);
  const std::vector<Note> notes = {{1568, 300000, 3907}, {1175, 27343, 3907}};
  sink->Queue(notes[0].hz, notes[0].sound_us, notes[0].silence_us);
  // The next note comes after the feeder's first look (silence fed behind the note, or the
  // stream stopped), while the first still sounds by the clock.
  ASSERT_TRUE(pcm.AwaitWrittenPastOrStopped(pcm.written(), kDeadline));
  sink->Queue(notes[1].hz, notes[1].sound_us, notes[1].silence_us);
  ASSERT_TRUE(pcm.AwaitDrops(1, kDeadline)) << "the stream was never stopped";
  // One start for both: the lead-in, the first note, the feeder's silence, the second.
  const std::vector<Sound> sounds = Sounds(pcm.FramesSinceStart());
  ASSERT_EQ(sounds.size(), notes.size());
  EXPECT_EQ(sounds[0].silence_before, FakePcm::kPeriodFrames);
  for (std::size_t i = 0; i < notes.size(); ++i)
    EXPECT_EQ(sounds[i].frames, SquareWave(notes[i])) << "note " << i;
  EXPECT_EQ(pcm.drops(), 1);
}

}  // namespace
}  // namespace korvane::platform
