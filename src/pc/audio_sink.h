// Where the tone player's notes go: a square wave of hz for sound_us, then silence for
// silence_us. A sink either plays each note as it is given (Tone returns once it has sounded)
// or also queues notes behind one another (Queue returns at once), so that the screen need
// not wait for a tone while what the player hears keeps every length and rest.
#pragma once
#include <cstdint>

namespace korvane::platform {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Returns once the note has sounded.
  virtual void Tone(int hz, int64_t sound_us, int64_t silence_us) = 0;
  // The text that the notes came from is over: no note follows at once.
  virtual void Idle() {}

  // Puts the note behind those queued before it. A sink that cannot queue plays it now.
  virtual void Queue(int hz, int64_t sound_us, int64_t silence_us) {
    Tone(hz, sound_us, silence_us);
  }
  // Where the notes queued so far end, as a place in the sink's own stream.
  virtual int64_t NotesEnd() { return 0; }
  // Waits until the stream has played up to `place` (a NotesEnd() reading); at once for a
  // sink that plays each note as it is given.
  virtual void AwaitPlayed(int64_t /*place*/) {}
};

}  // namespace korvane::platform
