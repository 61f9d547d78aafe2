// A PC of our own with the generator main() builds from KORVANE_SEED, for working out the
// deals of a run of the real binary: a fixed seed ignores the clock, so the n-th shuffle (or
// reseed) of this PC is the n-th of a run with that seed.
#pragma once
#include <cstdint>

#include "cards/card_context.h"
#include "pc/clock.h"
#include "pc/pc.h"
#include "support/scripted_console.h"

namespace korvane::testing {

struct SeededPc {
  explicit SeededPc(uint64_t seed)
      : pc(console, clock, platform::Generator(seed), platform::GameDirectory{}) {}

  platform::ScriptedConsole console;
  platform::VirtualClock clock;
  platform::Pc pc;
  cards::CardContext ctx{pc};
};

}  // namespace korvane::testing
