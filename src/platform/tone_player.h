// The tone-sequence player: plays a text in the music notation and returns when it has sounded.
#pragma once
#include <string_view>

namespace korvane::platform {

class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  virtual void Play(std::string_view music) = 0;
};

}  // namespace korvane::platform
