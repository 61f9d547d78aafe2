// Square-wave tones through ALSA. One stream is opened for the run and kept. While notes
// sound, a feeder thread keeps a little silence queued behind them so that the stream never
// runs dry between texts; once they have played the stream is stopped and the feeder sleeps
// until the next note, which starts the stream again behind one period of silence: a device or
// sound server slow to wake up loses that silence, not the start of the note. Notes queue
// behind one another in our own buffer, which the feeder hands to the device as room comes, so
// a text sounds with its exact lengths and rests while the caller goes on.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pc/audio_sink.h"
#include "pc/clock.h"

typedef struct _snd_pcm snd_pcm_t;

namespace korvane::platform {

struct AlsaLibrary;

class AlsaSink final : public AudioSink {
 public:
  // nullptr when libasound is missing or the device cannot be opened; ALSA's own messages
  // never reach the terminal.
  static std::unique_ptr<AlsaSink> Open(Clock& clock, const std::string& device);
  // The same on the functions given (a stand-in for libasound in tests).
  static std::unique_ptr<AlsaSink> Open(Clock& clock, const std::string& device,
                                        const AlsaLibrary& alsa);
  // Notes still queued sound out first (for a bounded time: a longer rest is cut).
  ~AlsaSink() override;

  // Returns when the note's sound has been played and its silence has begun.
  void Tone(int hz, int64_t sound_us, int64_t silence_us) override;
  void Queue(int hz, int64_t sound_us, int64_t silence_us) override;
  // Places are frames of the stream since it was opened.
  int64_t NotesEnd() override;
  void AwaitPlayed(int64_t place) override;

  int rate() const { return rate_; }
  // Microseconds queued ahead of the speaker, in the device and in our buffer; -1 when the
  // device cannot tell.
  int64_t QueuedMicroseconds();

 private:
  AlsaSink(Clock& clock, const AlsaLibrary& alsa, snd_pcm_t* pcm, int rate,
           int64_t buffer_frames, int64_t period_frames);
  void Feed();
  // Every queued note has reached the speaker: what the device still holds is silence.
  bool NotesPlayedLocked();
  // Stops the stream, so that the feeder can sleep until the next note.
  void RestLocked();
  // Starts a resting stream again, one period of silence ahead of the note that wakes it.
  void WakeLocked();
  // Writes all frames, recovering from an underrun or a suspend; false on a hard error.
  bool WriteLocked(const int16_t* frames, int64_t count);
  // Hands queued notes to the device as far as its buffer has room.
  void PumpLocked();
  // Frames the device's buffer can take now (0 once broken).
  int64_t RoomLocked();
  // Frames written and not yet played: in our buffer only, and up to the speaker.
  int64_t BufferedFramesLocked();
  int64_t QueuedFramesLocked();
  // The stream's frames that have reached the speaker.
  int64_t PlayedFramesLocked();
  int64_t PendingFramesLocked() const { return int64_t(pending_.size() - pending_from_); }
  // Queues silence up to target_us when less than low_us is left and no note waits.
  void TopUpLocked(int64_t low_us, int64_t target_us);
  // How long the feeder may sleep before the device needs more.
  int64_t FeederWaitUsLocked();
  // The soonest the stream can have played up to `place`, by the steady clock.
  int64_t SoonestUsLocked(int64_t place);

  Clock& clock_;
  const AlsaLibrary& alsa_;
  snd_pcm_t* pcm_;
  int rate_;
  int64_t buffer_frames_;
  int64_t lead_in_frames_;  // the silence a stream starts with after a rest
  bool broken_ = false;  // the device failed for good: notes only take their time
  bool resting_ = true;  // the stream is stopped (as it is before the first note)
  int64_t written_frames_ = 0;  // handed to the device since the stream was opened
  int64_t notes_end_ = 0;       // the stream's frame where the last queued note ends
  // Where queued notes end, and the soonest they can have sounded by the steady clock: a
  // device that plays faster than real time (or says so) still gives the notes their time.
  struct NotesMark {
    int64_t frame;
    int64_t soonest_us;
  };
  std::deque<NotesMark> marks_;
  std::vector<int16_t> pending_;  // queued notes not yet handed to the device, from pending_from_
  std::size_t pending_from_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::vector<int16_t> silence_;
  std::thread feeder_;
};

}  // namespace korvane::platform
