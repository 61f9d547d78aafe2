#include "platform/host/kept_capabilities.h"

#include <gtest/gtest.h>

namespace korvane::platform::host {
namespace {

TEST(KeptCapabilities, NoBackgroundEraseNorResizeRequestInsideAMultiplexer) {
  struct Case {
    const char* term;
    bool in_tmux, in_screen, description_bce;
    bool erase_kept, resize_kept;
  };
  const Case cases[] = {
      {"xterm-256color", false, false, true, true, true},    // a terminal of its own
      {"xterm-256color", false, false, false, false, true},  // an entry without bce
      {"xterm-256color", true, false, true, false, false},   // in tmux, told it is xterm
      {"xterm-256color", false, true, true, false, false},   // in GNU screen, likewise
      {"screen-256color", false, false, true, false, false}, // over ssh from a multiplexer
      {"tmux-256color", false, false, true, false, false},
      {"screen", false, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.in_tmux ? " TMUX" : "") + (c.in_screen ? " STY" : ""));
    const KeptCapabilities kept = KeptAt({c.term, c.in_tmux, c.in_screen}, c.description_bce);
    EXPECT_EQ(kept.background_erase, c.erase_kept);
    EXPECT_EQ(kept.resize_request, c.resize_kept);
  }
}

}  // namespace
}  // namespace korvane::platform::host
