#include "host/terminal/kept_capabilities.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korvane::platform::host
