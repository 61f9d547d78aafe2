// The locale the terminal session runs in: glyphs need UTF-8.
#pragma once

namespace korvane::platform::host {

bool LocaleIsUtf8();
// Takes the environment's locale; where it names none, or only the plain C one, C.UTF-8,
// which today's terminals speak.
void ChooseLocale();

}  // namespace korvane::platform::host
