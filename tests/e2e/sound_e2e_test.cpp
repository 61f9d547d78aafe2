// The real binary's sound device: ALSA's library is mapped only when the run may sound.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "e2e/korvane_session.h"
#include "host/audio/sound_device.h"

namespace korvane::e2e {
namespace {

class SoundE2e : public KorvaneTest {
 protected:
  // Whether libasound is mapped into the running program.
  bool AlsaMapped() {
    std::ifstream in("/proc/" + std::to_string(term().pid()) + "/maps");
    const std::string maps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(maps.empty());
    return maps.find("libasound.so") != std::string::npos;
  }
};

TEST_F(SoundE2e, WithoutSoundTheAlsaLibraryIsNeverLoaded) {
  // KORVANE_AUDIO=none, and a machine where "default" reaches nothing: the tones keep their
  // time in silence, and a deal with sound on still plays through.
  const struct {
    const char* what;
    std::vector<std::string> env;
    std::vector<std::string> unset;
  } runs[] = {
      {"KORVANE_AUDIO=none", {}, {}},
      {"no sound on this machine", {"XDG_RUNTIME_DIR=/nonexistent", "HOME=/nonexistent"},
       {"KORVANE_AUDIO"}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    KorvaneTest::Options options;
    options.env = run.env;
    options.unset = run.unset;
    Start(options);
    ASSERT_TRUE(AwaitMainMenu());
    const auto child_env = [](const char* name) -> const char* {
      const std::string n = name;
      return n == "HOME" || n == "XDG_RUNTIME_DIR" ? "/nonexistent" : nullptr;
    };
    if (!run.unset.empty() && platform::DefaultDeviceMaySound(child_env))
      continue;  // this machine may sound: the library is rightly loaded
    EXPECT_FALSE(AlsaMapped());
    term().Send("k");
    ASSERT_TRUE(Await([&] { return GameMenuShown(" Klondike ", 44); }, "Klondike's menu"));
    term().Send("p");
    ASSERT_TRUE(Await([&] { return term().Text(8, 10, 2) == "24"; }, "the deal"));
    EXPECT_FALSE(AlsaMapped());
  }
}

TEST_F(SoundE2e, ANamedDeviceLoadsTheLibrary) {
  KorvaneTest::Options options;
  options.env = {"KORVANE_AUDIO=null"};  // ALSA's null device: opened, never heard
  Start(options);
  ASSERT_TRUE(AwaitMainMenu());
  EXPECT_TRUE(AlsaMapped());
}

}  // namespace
}  // namespace korvane::e2e
