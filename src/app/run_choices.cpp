/*
 * Settles a run's starting choices: assist is on if either source asks for it, and the file's
 * mouse value yields to a variable that is set.
 */
#include "app/run_choices.h"

namespace korvane::app {

using platform::host::MouseSetting;

RunChoices ChooseForRun(bool assist_asked, MouseSetting mouse_variable,
                        const PlayerSettings& file) {
  RunChoices choices;
  choices.assist.on = assist_asked || file.assist;
  choices.assist.winnable_deals = file.winnable_deals;
  choices.sound = file.sound;
  if (mouse_variable == MouseSetting::kDefault) choices.mouse = file.mouse;
  return choices;
}

MouseSetting PointerReportsFor(MouseSetting mouse_variable, const PlayerSettings& file) {
  if (mouse_variable != MouseSetting::kDefault) return mouse_variable;
  // An unset value and 'mouse = off' both give kDefault.
  return file.mouse == true ? MouseSetting::kOn : MouseSetting::kDefault;
}

}  // namespace korvane::app
