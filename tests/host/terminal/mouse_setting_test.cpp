/*
 * Checks how a setting's text is read and how it combines with running inside GNU screen to decide
 * whether pointer reports are wanted.
 */
#include "host/terminal/mouse_setting.h"

#include <gtest/gtest.h>

namespace korvane::platform::host {
namespace {

TEST(HostMouseSetting, ValuesNameTheSettingOrNone) {
  EXPECT_EQ(ParseMouseSetting(nullptr), MouseSetting::kDefault);
  EXPECT_EQ(ParseMouseSetting(""), MouseSetting::kDefault);
  EXPECT_EQ(ParseMouseSetting("none"), MouseSetting::kNone);
  EXPECT_EQ(ParseMouseSetting("on"), MouseSetting::kOn);
  // Matching is exact: another case, a trailing space or a newline gives nullopt, which is
  // distinct from the kDefault of a null or empty value.
  for (const char* other : {"off", "ON", "yes", "1", "none ", "on\n"})
    EXPECT_EQ(ParseMouseSetting(other), std::nullopt) << other;
}

// Inside GNU screen the pointer reports keep Esc from acting: off there unless asked for.
TEST(HostMouseSetting, GnuScreenGetsNoPointerReportsUnlessAskedFor) {
  // Only kDefault depends on where the program runs; kNone and kOn give the same answer in both
  // places.
  const struct {
    MouseSetting setting;
    bool inside_gnu_screen;
    bool wanted;
  } cases[] = {
      {MouseSetting::kDefault, false, true}, {MouseSetting::kDefault, true, false},
      {MouseSetting::kNone, false, false},   {MouseSetting::kNone, true, false},
      {MouseSetting::kOn, false, true},      {MouseSetting::kOn, true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WantsPointerReports(c.setting, c.inside_gnu_screen), c.wanted)
        << int(c.setting) << (c.inside_gnu_screen ? " inside screen" : " outside screen");
}

}  // namespace
}  // namespace korvane::platform::host
