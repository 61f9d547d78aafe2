/*
 * Reads the environment to find where the program runs and allows the window-size request only
 * outside a multiplexer.
 */
#include "host/terminal/kept_capabilities.h"

#include <cstdlib>
#include <string_view>

namespace korvane::platform::host {

TerminalPlace PlaceFromEnvironment() {
  TerminalPlace place;
  if (const char* term = std::getenv("TERM")) place.term = term;
  const char* tmux = std::getenv("TMUX");
  const char* sty = std::getenv("STY");
  // A variable that is set but empty counts as not being inside.
  place.in_tmux = tmux && *tmux;
  place.in_screen = sty && *sty;
  return place;
}

bool InsideMultiplexer(const TerminalPlace& place) {
  const std::string_view term = place.term;
  // A prefix match, so screen-256color counts too.
  return place.in_tmux || place.in_screen || term.starts_with("screen") ||
         term.starts_with("tmux");
}

KeptCapabilities KeptAt(const TerminalPlace& place) {
  KeptCapabilities kept;
  kept.resize_request = !InsideMultiplexer(place);
  return kept;
}

}  // namespace korvane::platform::host
