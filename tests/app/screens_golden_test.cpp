// The program's screens as a player sees them, cell by cell, in colour and in monochrome.
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "support/test_pc.h"

namespace korvane {
namespace {

void RunUntilIdle(testing::TestPc& t, const std::vector<std::string>& keys) {
  for (const auto& key : keys) t.Key(key);
  app::ConnectServices(*t.ctx);
  try {
    app::RunKorvane(*t.ctx);
  } catch (const platform::ScriptExhausted&) {
  }
}

struct GoldenCase {
  const char* name;
  const char* tail;
  std::vector<std::string> keys;
};

TEST(ProgramScreens, MatchTheirGoldenFiles) {
  const GoldenCase cases[] = {
      {"app_main_menu_colour", "", {}},
      {"app_main_menu_mono", "/m", {}},
      {"app_game_menu_colour", "", {"A"}},
      {"app_game_menu_mono", "/m", {"A"}},
      {"app_help_colour", "", {"\r", "i"}},
      {"app_help_mono", "/m", {"\r", "i"}},
  };
  for (const GoldenCase& c : cases) {
    testing::TestPc t({.command_tail = c.tail});
    RunUntilIdle(t, c.keys);
    EXPECT_EQ(testing::CompareGolden(t.pc->video, c.name), "") << c.name;
  }
}

// A display without colours shows the monochrome screens without the switch.
TEST(ProgramScreens, ADisplayWithoutColoursShowsTheMonochromeOnes) {
  const GoldenCase cases[] = {
      {"app_main_menu_mono", "", {}},
      {"app_game_menu_mono", "", {"A"}},
  };
  for (const GoldenCase& c : cases) {
    testing::TestPc t({.command_tail = c.tail});
    t.console.SetShowsColours(false);
    RunUntilIdle(t, c.keys);
    EXPECT_EQ(t.ctx->mono, 1);
    EXPECT_EQ(testing::CompareGolden(t.pc->video, c.name), "") << c.name;
  }
}

}  // namespace
}  // namespace korvane
