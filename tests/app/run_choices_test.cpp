/*
 * Checks how a run's assist, sound and mouse choices come out of three inputs: whether --assist
 * was asked for, the KORVANE_MOUSE setting, and the player's settings file. One table holds the
 * inputs with the expected results. Each row goes both to ChooseForRun and to PointerReportsFor,
 * so the choices and the mouse reporting mode are checked against the same inputs.
 */
#include "app/run_choices.h"

#include <gtest/gtest.h>

namespace korvane::app {
namespace {

using platform::host::MouseSetting;

// An empty sound or mouse means the file does not mention it, which is distinct from off.
PlayerSettings File(bool assist, bool winnable, std::optional<bool> sound,
                    std::optional<bool> mouse) {
  PlayerSettings s;
  s.assist = assist, s.winnable_deals = winnable, s.sound = sound, s.mouse = mouse;
  return s;
}

// The command line wins over the file; a KORVANE_MOUSE that is set wins over the file's mouse.
TEST(RunChoices, TheCommandLineThenTheEnvironmentThenTheFile) {
  struct Case {
    const char* what;
    bool assist_asked;
    MouseSetting variable;
    PlayerSettings file;
    bool assist, deals_winnable;
    std::optional<bool> sound, mouse;
    MouseSetting pointer_reports;
  } cases[] = {
      {"nothing", false, MouseSetting::kDefault, {}, false, false, {}, {}, MouseSetting::kDefault},
      {"--assist alone", true, MouseSetting::kDefault, {}, true, false, {}, {},
       MouseSetting::kDefault},
      {"--assist over assist = off", true, MouseSetting::kDefault, File(false, true, {}, {}),
       true, true, {}, {}, MouseSetting::kDefault},
      {"the file's assist", false, MouseSetting::kDefault, File(true, true, false, {}), true, true,
       false, {}, MouseSetting::kDefault},
      {"winnable deals without assist count for nothing", false, MouseSetting::kDefault,
       File(false, true, {}, {}), false, false, {}, {}, MouseSetting::kDefault},
      {"mouse = on asks for reports inside GNU screen too", false, MouseSetting::kDefault,
       File(false, false, {}, true), false, false, {}, true, MouseSetting::kOn},
      {"mouse = off starts the toggle off, reports as ever", false, MouseSetting::kDefault,
       File(false, false, {}, false), false, false, {}, false, MouseSetting::kDefault},
      {"KORVANE_MOUSE=none over mouse = on", false, MouseSetting::kNone,
       File(false, false, {}, true), false, false, {}, {}, MouseSetting::kNone},
      {"KORVANE_MOUSE=on over mouse = off", false, MouseSetting::kOn,
       File(false, false, true, false), false, false, true, {}, MouseSetting::kOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunChoices choices = ChooseForRun(c.assist_asked, c.variable, c.file);
    EXPECT_EQ(choices.assist.on, c.assist);
    // Winnable deals need assist on as well: the same file with winnable deals on and assist off
    // gives true with --assist and false without it.
    EXPECT_EQ(choices.assist.DealsWinnable(), c.deals_winnable);
    EXPECT_EQ(choices.sound, c.sound);
    // A variable other than kDefault leaves this empty even when the file has a value: with kNone
    // over mouse = on, the choice is empty and the reports are kNone.
    EXPECT_EQ(choices.mouse, c.mouse);
    EXPECT_EQ(PointerReportsFor(c.variable, c.file), c.pointer_reports);
  }
}

}  // namespace
}  // namespace korvane::app
