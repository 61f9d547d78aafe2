/*
 * Checks that the seed, audio and mouse settings are read from environment variables and that a
 * refused value yields an error naming its variable. Each row holds a small environment in a map,
 * handed to ReadEnvironmentSettings through a lookup function, so the test sets no variable of its
 * own process. Rows without an expected error compare the seed; the others compare only how the
 * message begins.
 */
#include "app/environment_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace korvane::app {
namespace {

struct Case {
  std::map<std::string, std::string> env;
  // Empty means no seed was given, which differs from seed 0. It is not compared when an error is
  // expected, so the 7 in the last row goes unchecked.
  std::optional<uint64_t> seed;
  std::string error_names;  // empty: no error
};

// The largest seed is 18446744073709551615; one more is refused instead of wrapping to 0.
TEST(EnvironmentSettings, SeedsAreWholeNumbersInRangeAndUnknownSettingsAreNamed) {
  const Case cases[] = {
      {{}, std::nullopt, ""},
      {{{"KORVANE_SEED", ""}}, std::nullopt, ""},
      {{{"KORVANE_SEED", "0"}}, 0, ""},
      {{{"KORVANE_SEED", "42"}}, 42, ""},
      {{{"KORVANE_SEED", "18446744073709551615"}}, UINT64_MAX, ""},
      {{{"KORVANE_SEED", "18446744073709551616"}}, std::nullopt, "KORVANE_SEED"},
      {{{"KORVANE_SEED", "abc"}}, std::nullopt, "KORVANE_SEED"},
      {{{"KORVANE_SEED", "12abc"}}, std::nullopt, "KORVANE_SEED"},
      {{{"KORVANE_SEED", "-1"}}, std::nullopt, "KORVANE_SEED"},
      {{{"KORVANE_SEED", "+1"}}, std::nullopt, "KORVANE_SEED"},
      {{{"KORVANE_SEED", " 1"}}, std::nullopt, "KORVANE_SEED"},
      {{{"KORVANE_SEED", "1.5"}}, std::nullopt, "KORVANE_SEED"},
      {{{"KORVANE_AUDIO", "none"}}, std::nullopt, ""},
      {{{"KORVANE_AUDIO", "default"}}, std::nullopt, ""},
      {{{"KORVANE_AUDIO", "plughw:1,0"}}, std::nullopt, ""},
      {{{"KORVANE_AUDIO", "off"}}, std::nullopt, "KORVANE_AUDIO"},
      {{{"KORVANE_AUDIO", "No"}}, std::nullopt, "KORVANE_AUDIO"},
      {{{"KORVANE_AUDIO", "0"}}, std::nullopt, "KORVANE_AUDIO"},
      {{{"KORVANE_AUDIO", "hw 0"}}, std::nullopt, "KORVANE_AUDIO"},
      {{{"KORVANE_MOUSE", "none"}}, std::nullopt, ""},
      {{{"KORVANE_MOUSE", "on"}}, std::nullopt, ""},
      {{{"KORVANE_MOUSE", "off"}}, std::nullopt, "KORVANE_MOUSE"},
      {{{"KORVANE_MOUSE", "On"}}, std::nullopt, "KORVANE_MOUSE"},
      {{{"KORVANE_MOUSE", "on "}}, std::nullopt, "KORVANE_MOUSE"},
      {{{"KORVANE_SEED", "7"}, {"KORVANE_MOUSE", "no"}}, 7, "KORVANE_MOUSE"},
  };
  for (const Case& c : cases) {
    // An unset variable comes back as nullptr, an empty one as "". The pointer stays valid because
    // c.env outlives the call and is not changed.
    const EnvironmentSettings settings = ReadEnvironmentSettings([&c](const char* name) {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    const std::string shown = ::testing::PrintToString(c.env);
    if (c.error_names.empty()) {
      EXPECT_EQ(settings.error, "") << shown;
      EXPECT_EQ(settings.seed, c.seed) << shown;
    } else {
      // The message names the variable and repeats the value given.
      EXPECT_EQ(settings.error.rfind(c.error_names + " is '" + c.env.at(c.error_names) + "'", 0),
                0u)
          << shown << ": " << settings.error;
    }
  }
}

}  // namespace
}  // namespace korvane::app
