#include "host/terminal/kept_capabilities.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace korvane::platform::host {
namespace {

TEST(KeptCapabilities, NoWindowSizeRequestInsideAMultiplexer) {
  struct Case {
    const char* term;
    bool in_tmux, in_screen;
    bool resize_kept;
  };
  const Case cases[] = {
      {"xterm-256color", false, false, true},    // a terminal of its own
      {"xterm-256color", true, false, false},    // in tmux, told it is xterm
      {"xterm-256color", false, true, false},    // in GNU screen, likewise
      {"screen-256color", false, false, false},  // over ssh from a multiplexer
      {"tmux-256color", false, false, false},
      {"screen", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.in_tmux ? " TMUX" : "") + (c.in_screen ? " STY" : ""));
    EXPECT_EQ(KeptAt({c.term, c.in_tmux, c.in_screen}).resize_request, c.resize_kept);
  }
}

// GNU screen names its session in STY, tmux its server in TMUX; an empty one names nothing.
TEST(KeptCapabilities, ThePlaceIsReadFromStyAndTmux) {
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const std::optional<std::string> sty = saved("STY"), tmux = saved("TMUX");
  struct Case {
    const char *sty, *tmux;
    bool in_screen, in_tmux;
  };
  const Case cases[] = {{nullptr, nullptr, false, false},
                        {"", "", false, false},
                        {"4242.pts-3.host", nullptr, true, false},
                        {nullptr, "/tmp/tmux-0/default,1,0", false, true}};
  for (const Case& c : cases) {
    c.sty ? setenv("STY", c.sty, 1) : unsetenv("STY");
    c.tmux ? setenv("TMUX", c.tmux, 1) : unsetenv("TMUX");
    const TerminalPlace place = PlaceFromEnvironment();
    EXPECT_EQ(place.in_screen, c.in_screen) << (c.sty ? c.sty : "(unset)");
    EXPECT_EQ(place.in_tmux, c.in_tmux) << (c.tmux ? c.tmux : "(unset)");
  }
  sty ? setenv("STY", sty->c_str(), 1) : unsetenv("STY");
  tmux ? setenv("TMUX", tmux->c_str(), 1) : unsetenv("TMUX");
}

}  // namespace
}  // namespace korvane::platform::host
