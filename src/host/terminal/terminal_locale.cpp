#include "host/terminal/terminal_locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace korvane::platform::host {
namespace {

bool EnvironmentNamesLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// The plain C locale is what containers and scripts fall back to, not a choice of encoding.
bool LocaleIsPlainC() {
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  return name && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0);
}

}  // namespace

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  if (!LocaleIsUtf8() && (!EnvironmentNamesLocale() || LocaleIsPlainC()))
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace korvane::platform::host
