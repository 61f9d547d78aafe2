// The program's tone player: ALSA's "default" device, or silence with the same timing when
// no device opens or KORVANE_AUDIO=none. KORVANE_AUDIO=<device> picks another ALSA device.
#pragma once
#include <memory>

#include "platform/clock.h"
#include "platform/tone_player.h"

namespace korvane::platform {

std::unique_ptr<TonePlayer> OpenTonePlayer(Clock& clock);

}  // namespace korvane::platform
