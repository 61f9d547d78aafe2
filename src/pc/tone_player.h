// The tone-sequence player: plays a text in the music notation, keeping the pace of a sequence.
#pragma once
#include <string_view>

namespace korvane::platform {

class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  virtual void Play(std::string_view music) = 0;
};

}  // namespace korvane::platform
