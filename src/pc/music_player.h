// The tone-sequence player for the part of the music notation the games use: notes A..G,
// "L n" (length 1/n), "<" and ">" (octave down and up). Its state lasts from one text to the
// next. It plays in the foreground: a text waits until the text before it has sounded, so a
// sequence keeps its pace. On a sink that queues, a text's own notes sound on after Play
// returns, so what goes with them is drawn at once; other sinks return once they have sounded.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "pc/audio_sink.h"
#include "pc/tone_player.h"

namespace korvane::platform {

class MusicPlayer final : public TonePlayer {
 public:
  static constexpr int kStartOctave = 4, kMinOctave = 0, kMaxOctave = 6;
  static constexpr int kStartLength = 4;   // a quarter note
  static constexpr int kTempo = 120;       // quarter notes per minute

  explicit MusicPlayer(std::unique_ptr<AudioSink> sink);

  void Play(std::string_view music) override;

  int octave() const { return octave_; }
  int length() const { return length_; }
  AudioSink& sink() { return *sink_; }

  // Whole hertz of a note (0 = C .. 11 = B semitones) in the player's octave, from A = 440 in
  // octave 2 of the player (octave 4 of scientific pitch).
  static int PitchHz(int octave, int semitone);
  // A note of 1/n at the tempo: 240 / tempo seconds for a whole note.
  static int64_t NoteMicroseconds(int length, int tempo = kTempo);

 private:
  std::unique_ptr<AudioSink> sink_;
  int octave_ = kStartOctave;
  int length_ = kStartLength;
};

}  // namespace korvane::platform
