#include "pc/music_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dos/ascii_case.h"

namespace korvane::platform {
namespace {

// Semitones of the note letters above C.
int Semitone(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    default: return 11;  // B
  }
}

}  // namespace

MusicPlayer::MusicPlayer(std::unique_ptr<AudioSink> sink) : sink_(std::move(sink)) {}

int MusicPlayer::PitchHz(int octave, int semitone) {
  const int from_a440 = (octave - 2) * 12 + (semitone - 9);
  return int(std::lround(440.0 * std::pow(2.0, from_a440 / 12.0)));
}

int64_t MusicPlayer::NoteMicroseconds(int length, int tempo) {
  return std::llround(240.0e6 / (double(tempo) * length));
}

void MusicPlayer::Play(std::string_view music) {
  const int64_t earlier = sink_->NotesEnd();
  bool sounded = false;
  std::size_t i = 0;
  while (i < music.size()) {
    const char c = AsciiUpper(music[i++]);
    if (c >= 'A' && c <= 'G') {
      const int64_t whole = NoteMicroseconds(length_);
      const int64_t sound = whole * 7 / 8;  // normal articulation
      sink_->Queue(PitchHz(octave_, Semitone(c)), sound, whole - sound);
      sounded = true;
    } else if (c == 'L') {
      while (i < music.size() && music[i] == ' ') ++i;
      int n = 0;
      bool digits = false;
      while (i < music.size() && music[i] >= '0' && music[i] <= '9') {
        n = std::min(n * 10 + (music[i++] - '0'), 1000);
        digits = true;
      }
      if (digits && n >= 1 && n <= 64) length_ = n;
    } else if (c == '<') {
      if (octave_ > kMinOctave) --octave_;
    } else if (c == '>') {
      if (octave_ < kMaxOctave) ++octave_;
    }
    // Anything else (blanks) is passed over: the system's texts use only the commands above.
  }
  if (!sounded) return;
  sink_->Idle();
  // The text before this one keeps its pace: a deal's next card waits for the last card's
  // tones. This text's own notes sound on while the caller draws what goes with them.
  sink_->AwaitPlayed(earlier);
}

}  // namespace korvane::platform
