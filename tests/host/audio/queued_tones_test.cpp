// Tones on sinks that queue: a text waits only for the one before it, the notes sound back to
// back with their lengths and rests, and the run opens ALSA only when it can sound.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/audio/alsa_sink.h"
#include "host/audio/null_sink.h"
#include "support/recording_sink.h"
#include "host/audio/sound_device.h"
#include "host/audio/square_wave.h"
#include "host/audio/tone_output.h"
#include "pc/clock.h"
#include "pc/music_player.h"
#include "support/test_pc.h"

namespace korvane::platform {
namespace {

namespace fs = std::filesystem;
using Note = RecordingSink::Note;

struct Text {
  std::string music;
  int64_t pause_before_us = 0;  // the player's time before it is played
};

TEST(QueuedTones, ATextWaitsOnlyUntilTheTextBeforeItHasSounded) {
  struct Case {
    const char* what;
    std::vector<Text> texts;
    std::vector<int64_t> waits_us;   // how long each Play took
    std::vector<int64_t> starts_us;  // when each note began to sound
  } cases[] = {
      {"three cards dealt", {{"L64GL64D"}, {"L64GL64D"}, {"L64GL64D"}},
       {0, 62500, 62500}, {0, 31250, 62500, 93750, 125000, 156250}},
      {"a key, then a move's tone at once", {{"L64A"}, {"L64G"}}, {0, 31250}, {0, 31250}},
      {"a key tone, then the refusal", {{"L64G"}, {"L64<<G>>"}}, {0, 31250}, {0, 31250}},
      {"two keys a player's pause apart", {{"L64A"}, {"L64G", 100000}}, {0, 0}, {0, 100000}},
      {"a key half way through the last one's tone", {{"L64A"}, {"L64G", 15000}},
       {0, 16250}, {0, 31250}},
      {"a text without notes", {{"L64A"}, {"L8"}}, {0, 0}, {0}},
      {"a melody, then a key", {{"L8CDE"}, {"L64A"}}, {0, 750000}, {0, 250000, 500000, 750000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualClock clock;
    std::unique_ptr<RecordingSink> queueing = RecordingSink::Queueing(clock);
    RecordingSink& sink = *queueing;
    MusicPlayer player(std::move(queueing));
    MusicPlayer reference(std::make_unique<RecordingSink>());  // plays each note at once
    std::vector<int64_t> waits;
    for (const Text& text : c.texts) {
      clock.Advance(text.pause_before_us);
      const int64_t before = clock.slept_microseconds();
      player.Play(text.music);
      waits.push_back(clock.slept_microseconds() - before);
      reference.Play(text.music);
    }
    EXPECT_EQ(waits, c.waits_us);
    EXPECT_EQ(sink.starts_us(), c.starts_us);
    EXPECT_EQ(sink.notes(), static_cast<RecordingSink&>(reference.sink()).notes());
    // The last text is still sounding when its Play returns.
    EXPECT_LT(clock.slept_microseconds(), sink.NotesEnd());
  }
}

// The frames of a raw 16-bit mono recording.
std::vector<int16_t> ReadFrames(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> frames(bytes.size() / 2);
  std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
  return frames;
}

// A stretch of sound and the silence before it.
struct Stretch {
  std::size_t silence_before;
  std::vector<int16_t> sound;
};
std::vector<Stretch> Sounds(const std::vector<int16_t>& frames) {
  std::vector<Stretch> out;
  std::size_t i = 0, silence = 0;
  while (i < frames.size()) {
    if (frames[i] == 0) {
      ++silence;
      ++i;
      continue;
    }
    Stretch s{silence, {}};
    while (i < frames.size() && frames[i] != 0) s.sound.push_back(frames[i++]);
    out.push_back(std::move(s));
    silence = 0;
  }
  return out;
}

TEST(QueuedTones, AlsaPlaysTheQueuedNotesInOrderWithTheirLengthsAndRests) {
  testing::TempFolder folder("korvane-tones");
  const fs::path raw = folder.path / "stream.raw";
  SystemClock clock;
  ::testing::internal::CaptureStderr();
  std::unique_ptr<AlsaSink> alsa =
      AlsaSink::Open(clock, "file:FILE=" + raw.string() + ",FORMAT=raw");
  ::testing::internal::GetCapturedStderr();
  if (!alsa) GTEST_SKIP() << "ALSA's file device (on its null device) is not available here";
  {
    MusicPlayer player(std::move(alsa));
    for (int card = 0; card < 3; ++card) player.Play("L64GL64D");  // a deal's pace
    player.Play("L64A");
  }  // the end of the run: what is still queued sounds out first
  const std::vector<Stretch> sounds = Sounds(ReadFrames(raw));

  const int64_t sound = FramesFor(27343, kSampleRate), rest = FramesFor(3907, kSampleRate);
  const std::vector<int> pitches = {1568, 1175, 1568, 1175, 1568, 1175, 1760};
  ASSERT_EQ(sounds.size(), pitches.size());
  for (std::size_t n = 0; n < pitches.size(); ++n) {
    SCOPED_TRACE("note " + std::to_string(n));
    std::vector<int16_t> expected;
    AppendSquareWave(expected, pitches[n], sound, kSampleRate);
    EXPECT_EQ(sounds[n].sound, expected);
    if (n == 0) continue;
    // Within a text exactly the rest; between texts at least the rest.
    if (n % 2 == 1 && n < 6) {
      EXPECT_EQ(int64_t(sounds[n].silence_before), rest);
    } else {
      EXPECT_GE(int64_t(sounds[n].silence_before), rest);
    }
  }
}

TEST(QueuedTones, AlsaKeepsTheNotesTimeOnADeviceThatTakesThemAtOnce) {
  // ALSA's null device takes every frame at once and reports nothing queued: the deal's pace
  // must still come from the notes' lengths.
  SystemClock clock;
  ::testing::internal::CaptureStderr();
  std::unique_ptr<AlsaSink> alsa = AlsaSink::Open(clock, "null");
  ::testing::internal::GetCapturedStderr();
  if (!alsa) GTEST_SKIP() << "ALSA's null device is not available here";
  MusicPlayer player(std::move(alsa));
  const auto start = std::chrono::steady_clock::now();
  for (int card = 0; card < 3; ++card) player.Play("L64GL64D");
  const auto took = std::chrono::steady_clock::now() - start;
  // The second and third texts each waited for the one before.
  EXPECT_GE(took, std::chrono::microseconds(2 * 62500 - 1000));
}

// Which device the run opens, from KORVANE_AUDIO and what the machine has.
TEST(QueuedTones, AlsaIsOpenedOnlyWhenSoundCanSound) {
  struct Case {
    const char* setting;
    bool default_may_sound;
    std::vector<std::string> opened;
  } cases[] = {
      {nullptr, false, {}},  // no device, no sound server, no ALSA configuration
      {"", false, {}},
      {nullptr, true, {"default"}},
      {"none", true, {}},
      {"alsa", false, {"default"}},  // asked for by name: tried
      {"default", false, {"default"}},
      {"plughw:1,0", false, {"plughw:1,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(not set)");
    std::vector<std::string> opened;
    const SoundMachine machine{
        [&] { return c.default_may_sound; },
        [&](Clock&, const std::string& device) -> std::unique_ptr<AudioSink> {
          opened.push_back(device);
          return nullptr;  // no such device: the silent sink stands in
        }};
    VirtualClock clock;
    std::unique_ptr<TonePlayer> player = OpenTonePlayer(clock, c.setting, machine);
    EXPECT_EQ(opened, c.opened);
    player->Play("L64GL64D");
    player->Play("L64G");
    EXPECT_EQ(clock.slept_microseconds(), 62500);  // silence keeps the notes' time
  }
}

TEST(QueuedTones, TheDefaultDeviceMaySoundOnlyWithADeviceAServerOrAConfiguration) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // under the machine's root
    std::map<std::string, std::string> env;
    bool may_sound;
  } cases[] = {
      {"nothing", {}, {}, false},
      {"an empty /dev/snd", {"dev/snd/"}, {}, false},
      {"a sound card that only records", {"dev/snd/controlC0", "dev/snd/pcmC0D0c"}, {}, false},
      {"a sound card that plays", {"dev/snd/controlC0", "dev/snd/pcmC0D0p"}, {}, true},
      {"/etc/asound.conf", {"etc/asound.conf"}, {}, true},
      {"a system PulseAudio", {"run/pulse/native"}, {}, true},
      {"the user's PulseAudio", {"user/pulse/native"}, {{"XDG_RUNTIME_DIR", "user"}}, true},
      {"the user's PipeWire", {"user/pipewire-0"}, {{"XDG_RUNTIME_DIR", "user"}}, true},
      {"a runtime folder without a server", {"user/other"}, {{"XDG_RUNTIME_DIR", "user"}}, false},
      {"~/.asoundrc", {"home/.asoundrc"}, {{"HOME", "home"}}, true},
      {"~/.config/alsa/asoundrc", {"home/.config/alsa/asoundrc"}, {{"HOME", "home"}}, true},
      {"$XDG_CONFIG_HOME/alsa/asoundrc", {"cfg/alsa/asoundrc"},
       {{"HOME", "home"}, {"XDG_CONFIG_HOME", "cfg"}}, true},
      {"a home without ALSA files", {"home/.profile"}, {{"HOME", "home"}}, false},
      {"PULSE_SERVER", {}, {{"PULSE_SERVER", "tcp:host"}}, true},
      {"PIPEWIRE_REMOTE", {}, {{"PIPEWIRE_REMOTE", "pipewire-1"}}, true},
      {"ALSA_CONFIG_PATH", {}, {{"ALSA_CONFIG_PATH", "/somewhere/alsa.conf"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder root("korvane-machine");
    for (const std::string& file : c.files) {
      const fs::path path = root.path / file;
      if (file.back() == '/') {
        fs::create_directories(path);
        continue;
      }
      fs::create_directories(path.parent_path());
      std::ofstream(path).put('\n');
    }
    std::map<std::string, std::string> env;
    for (const auto& [name, value] : c.env) {  // the folders are in the machine's tree
      const bool folder = name == "HOME" || name == "XDG_RUNTIME_DIR" || name == "XDG_CONFIG_HOME";
      env[name] = folder ? (root.path / value).string() : value;
    }
    const auto lookup = [&env](const char* name) -> const char* {
      const auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(DefaultDeviceMaySound(lookup, root.path.string()), c.may_sound);
  }
}

}  // namespace
}  // namespace korvane::platform
